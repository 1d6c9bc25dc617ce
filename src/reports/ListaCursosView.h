#pragma once

#include "reports/ListaTabela.h"

// "Lista - Cursos": the courses of the range, by sigla filter.
class ListaCursosView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
