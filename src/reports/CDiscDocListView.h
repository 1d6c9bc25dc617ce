#pragma once

#include "reports/ReportTable.h"

class TabHora;
class TurmaHorario;

// "Lista - Docentes Atribuidos à Turma": one line per subject assignment of the class and
// teacher (one line without teacher for an assignment that has none), with the label, the
// teacher's code and name and the weekly hours.
class CDiscDocListView {
public:
    static ReportTable Constroi(TabHora* tab, const TurmaHorario* turma);
};
