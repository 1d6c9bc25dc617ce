#pragma once

#include "reports/ReportTable.h"

class TabHora;

// "Lista de Docentes com: <duty>": the teachers active in the term with hours recorded for one
// extra-hour kind (key), by code, with those hours ("2.0 H"). The hours follow the teachers'
// records: the refill after a sort reads them again and shows them without the " H" (-1.0 for a
// teacher whose hours of the kind have gone); the printout reads them again too, with it.
class ListaDocHExtraView {
public:
    static ReportTable Constroi(TabHora* tab, int chave);
};
