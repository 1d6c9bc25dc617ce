#pragma once

#include "reports/ReportTable.h"

class TabHora;

// "Lista de Docentes com: <duty>": the teachers active in the term with hours recorded for one
// extra-hour kind (key), by code, with those hours.
class ListaDocHExtraView {
public:
    static ReportTable Constroi(TabHora* tab, int chave);
};
