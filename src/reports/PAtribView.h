#pragma once

#include "reports/ReportTable.h"

class TabHora;

// "Aulas por Atribuir": every subject assignment of a class with lesson time still to place, and
// the time units missing (its weekly units less those placed), class by class in sigla order.
// A double click opens the class.
class PAtribView {
public:
    static ReportTable Constroi(TabHora* tab);
};
