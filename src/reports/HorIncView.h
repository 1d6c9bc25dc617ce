#pragma once

#include "reports/ReportTable.h"

class ProfessorHorario;
class TabHora;
class TEpoca;

// "Horários Incompletos": the teachers active in the term whose timetable holds fewer hours
// than their contract, by code, with the hours missing.
class HorIncView {
public:
    static ReportTable Constroi(TabHora* tab);
    // The contracted hours less those the grid counts and, when the term counts extra hours, the
    // support hours of every kind.
    static double HorasEmFalta(const ProfessorHorario* professor, const TEpoca* epoca);
};
