#pragma once

#include <QString>

class TabHora;

// The plain-text report of the store's open term: its size, the lesson time placed and still to
// place, and the cost of its timetable per criterion and in total. Printed by the program when
// it runs without windows.
class CRelatorioEpoca {
public:
    // The report of the open term, or "Nenhuma época aberta." when none is open. A load time of
    // 0 or more adds its line.
    static QString Texto(TabHora* tabHora, double segundosCarga = -1.0);
    // "Base de dados: <path>" for the store's database file.
    static QString LinhaBaseDados(const TabHora* tabHora);
};
