#pragma once

#include "reports/ReportTable.h"

#include <vector>

class CAtribDados;
class EspacoDiscEx;
class TabHora;

// "Lista - Espaçamentos entre Disciplinas": a block per spacing rule of the assignment document:
// the rule's line (class only, bring together or space apart, its stored days and hours) and one
// line per assignment it names, the class written where it changes. Nothing sorts.
class CEspacoDiscExListaView {
public:
    static ReportTable Constroi(TabHora* tab, const std::vector<EspacoDiscEx*>& regras,
                                const CAtribDados* doc);
};
