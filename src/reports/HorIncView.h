#pragma once

#include "reports/ReportTable.h"

class ProfessorHorario;
class TabHora;
class TEpoca;

// "Horários Incompletos": the teachers active in the term whose timetable holds fewer hours
// than their contract, by code, with the hours missing. The teachers are those missing hours
// when the list opens; their hours missing follow the timetables (computed again at the refill
// after a sort and on paper), so a teacher who has become complete shows 0.0 or less.
class HorIncView {
public:
    static ReportTable Constroi(TabHora* tab);
    // The contracted hours less those the grid counts and, when the term counts extra hours, the
    // support hours of every kind.
    static double HorasEmFalta(const ProfessorHorario* professor, const TEpoca* epoca);
};
