#pragma once

#include "reports/ListaTabela.h"

// "Lista - Categorias": the teacher categories of the range, by sigla.
class ListaCategView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
