#pragma once

#include "reports/ListaTabela.h"

// "Lista - Salas": the rooms of the range, by sigla, room type and term.
class ListaSalaView {
public:
    static ReportTable Constroi(TabHora* tab, const SFiltrosLista& filtros);
};
