#pragma once

#include "reports/ReportTable.h"

class TabHora;

// "Restrições Violadas": one line per breach of a timetable rule whose weight is above 0: for
// each class active in the term (sigla order), its gaps, lessons on forbidden hours, days over
// the limit, runs too long or too short, overlaps and the lunch window, then for each of its
// placed lesson blocks another lesson of the assignment that day, a forbidden hour of the
// assignment, a broken spacing rule and a misplaced option; then the same rules for each teacher
// active in the term (name order).
//
// It works on a built copy of the current solution, so the timetables, their changed marks and
// the modules stay as they are. Sorts compare character codes (column "No." as numbers). A
// double click opens the class or the teacher.
class RestricaoView {
public:
    static ReportTable Constroi(TabHora* tab);
};
