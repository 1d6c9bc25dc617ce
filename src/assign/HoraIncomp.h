#pragma once

#include <QString>

#include <vector>

class DiscAtrib;
class TEpoca;
class TemHorario;

// What the incompatible-hours question lists: for each day of the assignment, the first run of
// hours holding its lessons, and in it each hour where the teacher is busy (the teacher's lessons
// of that hour) or prohibited ("Proibição").
class CHoraIncomp {
public:
    struct SLinha {
        QString dia;
        QString hora;
        QString incompatibilidade;
    };

    // Day and hour names from the term (empty beyond its lists, or without a term); a run ends at
    // the teacher timetable's last hour.
    static std::vector<SLinha> Linhas(const TEpoca* epoca, const TemHorario* professor,
                                      const DiscAtrib* disc);
};
