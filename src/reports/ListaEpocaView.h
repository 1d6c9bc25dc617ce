#pragma once

#include "reports/ListaTabela.h"

// "Lista - Épocas": the terms (not their weeks) of the range, by sigla and start date.
class ListaEpocaView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
