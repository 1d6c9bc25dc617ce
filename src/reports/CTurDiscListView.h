#pragma once

#include "reports/ReportTable.h"

class CAtribDados;
class DiscTurmas;
class TabHora;

// "Turmas Atribuidas à Disciplina": the assignments of a subject taught jointly, one per class of
// it that has one, with their settings; from the assignment document in a term with calendar
// weeks, with the hours over the weeks and, exported only, each week's hours.
class CTurDiscListView {
public:
    static ReportTable Constroi(TabHora* tab, const DiscTurmas* junta, const CAtribDados* doc);
};
