#pragma once

#include "reports/ListaTabela.h"

// "Lista - Disciplinas": the subjects of the range, by sigla, name and term, with the room type of each
// lesson type.
class ListaDiscView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
