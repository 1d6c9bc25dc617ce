#pragma once

#include "reports/ReportTable.h"

class TabHora;

// "Aulas por Atribuir": every subject assignment of a class with lesson time still to place, and
// the time units missing (its weekly units less those placed), class by class in sigla order.
// The assignments are those lacking time when the list opens; the units missing follow the
// timetables (computed again at the refill after a sort and on paper), so an assignment that has
// become complete shows 0 or less. A double click opens the class.
class PAtribView {
public:
    static ReportTable Constroi(TabHora* tab);
};
