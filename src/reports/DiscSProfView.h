#pragma once

#include "reports/ReportTable.h"

class DiscAtrib;
class TabHora;

// "Disciplinas sem Professor": the subject assignments whose teachers do not cover them in full
// (no teacher, or shares adding up to less than 100 %), class by class in sigla order.
class DiscSProfView {
public:
    static ReportTable Constroi(TabHora* tab);
    static bool SemProfessor(const DiscAtrib* disc);
};
