#pragma once

#include "reports/ReportTable.h"

class ProfessorHorario;
class TabHora;
class TEpoca;

// "Lista de Créditos": every teacher active in the term, by code, with the credits earned: the
// teaching time beyond the contract and, when the term counts extra hours, the support hours of
// every kind. One decimal on screen, two on paper. The credits follow the timetables: they are
// computed again at the refill after a sort and on paper.
class CreditosView {
public:
    static ReportTable Constroi(TabHora* tab);
    static double Creditos(const ProfessorHorario* professor, const TEpoca* epoca);
};
