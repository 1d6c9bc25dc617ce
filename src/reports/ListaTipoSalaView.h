#pragma once

#include "reports/ListaTabela.h"

// "Lista - Tipos Sala": the room types of the range, by sigla.
class ListaTipoSalaView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
