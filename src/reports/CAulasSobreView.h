#pragma once

#include "reports/ReportTable.h"

class TabHora;

// "Aulas Sobrepostas por Turma": one line per lesson that shares a class cell with another
// lesson, leaving out the lessons of subject groups; days and hours as numbers. Nothing sorts.
// A double click opens the class.
class CAulasSobreView {
public:
    static ReportTable Constroi(TabHora* tab);
};
