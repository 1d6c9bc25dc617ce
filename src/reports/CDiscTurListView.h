#pragma once

#include "reports/ReportTable.h"

class CAtribDados;
class TabHora;
class TurmaHorario;

// "Lista - Disciplinas Atribuidas à Turma": the subject assignments of one class with their
// settings. Opened from the assignment document (`doc` given) in a term with calendar weeks, it
// adds the hours over the weeks and exports each week's hours.
class CDiscTurListView {
public:
    static ReportTable Constroi(TabHora* tab, const TurmaHorario* turma, const CAtribDados* doc);
};
