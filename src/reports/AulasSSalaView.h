#pragma once

#include "reports/ReportTable.h"

class TabHora;

// "Aulas sem Sala": one line per hour of a class lesson without a room, for the classes active
// in the term, class by class in sigla order, day by day and hour by hour. A double click opens
// the class.
class AulasSSalaView {
public:
    static ReportTable Constroi(TabHora* tab);
};
