#pragma once

#include "reports/ReportTable.h"

#include <vector>

class TabHora;
class TurmaHorario;

// "Lista - Diretores de Turma": for the classes of the assignment document that have
// assignments, in sigla order, the class director, the two secretaries and the meeting room.
class CDirectorTurmaListView {
public:
    static ReportTable Constroi(TabHora* tab, const std::vector<TurmaHorario*>& turmas);
};
