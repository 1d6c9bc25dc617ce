#pragma once

#include "reports/ReportTable.h"

#include <vector>

class DiscAtrib;
class ProfessorHorario;
class TabHora;

// "Docentes Atribuidos": for chosen teachers (active in the term, with assignments; by code),
// a block per teacher: the teacher's line with the total, one line per assignment taught (the
// subjects of a group taught together on one line with their classes and labels joined by
// " / "), and, when the term counts extra hours, one line per duty. A term with calendar weeks
// adds the hours over the weeks, and the export gives each week's hours. Sorting "Código" or
// "Nome" moves whole blocks.
class CDocAtribListView {
public:
    static ReportTable Constroi(TabHora* tab, std::vector<ProfessorHorario*> professores,
                                const QString& titulo);
    // The teacher's assignments, each group taught together standing once, by its first member.
    static std::vector<DiscAtrib*> Atribuicoes(const ProfessorHorario* professor);
    // The class names (or labels) of the members of the assignment's group that the teacher
    // teaches, each once, joined by " / "; the assignment's own without a group.
    static QString Turmas(const DiscAtrib* disc, const ProfessorHorario* professor);
    static QString Descricoes(const DiscAtrib* disc, const ProfessorHorario* professor);
};
