#pragma once

#include <memory>
#include <vector>

class DiscAtrib;
class GrelhaSemanal;
class SalaHorario;

// What an assignment's own grid holds, kept apart from the assignment so that it can outlive it:
// the marks (prohibitions, choices, breaks) and each placed lesson as its day, hour, room and
// fixed mark. Taking it changes no timetable. The commands keep one to put lessons back into the
// assignment, or into the one that replaced it after a delete and its undo.
class CAulasDisc {
public:
    explicit CAulasDisc(const DiscAtrib& disc);
    CAulasDisc(const CAulasDisc& other);
    CAulasDisc& operator=(const CAulasDisc&) = delete;
    ~CAulasDisc();

    // The assignment takes these marks and lessons in place of its own grid (it must hold no
    // placed lesson): each lesson is placed again in the assignment and its teachers, its class and
    // the room.
    void Repoe(DiscAtrib* disc) const;
    int GetNumAulas() const { return static_cast<int>(m_Aulas.size()); }

private:
    struct SAula {
        int dia;
        int hora;
        SalaHorario* sala;
        bool fixa;
    };
    std::unique_ptr<GrelhaSemanal> m_pMarcas;
    std::vector<SAula> m_Aulas;
};
