#pragma once

#include "reports/ReportTable.h"

#include <vector>

class GrupoDisc;
class TabHora;

// "Lista - Agrupamento de Disciplinas": a block per subject group of the assignment document: the
// group's name, then one line per member with its class, label, lessons and weekly hours. Sorting
// "Grupo" moves whole groups.
class CGrupoDiscListaView {
public:
    static ReportTable Constroi(TabHora* tab, const std::vector<GrupoDisc*>& grupos);
};
