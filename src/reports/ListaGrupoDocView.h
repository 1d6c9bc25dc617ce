#pragma once

#include "reports/ListaTabela.h"

// "Lista - Grupos de Docentes": the teacher groups of the range, by code.
class ListaGrupoDocView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
