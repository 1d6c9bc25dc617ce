#pragma once

#include "termsetup/PaginaOpcoes.h"

// The page "Turmas": the legend and display options of the class timetables.
class CDesiTurmas : public CPaginaOpcoes {
    Q_OBJECT
public:
    explicit CDesiTurmas(TabHora* tabHora, QWidget* parent = nullptr);
};
