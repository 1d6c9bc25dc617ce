#pragma once

#include "reports/ListaTabela.h"

// "Lista - Turmas": the classes of the range, by sigla, term and course, with their course and year in the
// current term.
class ListaTurmaView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
