#pragma once

#include "reports/ListaTabela.h"

// "Lista - Docentes": the teachers of the range, by code, category, group, name and term.
class ListaDocView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
