#pragma once

#include "termsetup/PaginaOpcoes.h"

// The page "Salas": the fields and the legend of the room timetables.
class CDesiSalas : public CPaginaOpcoes {
    Q_OBJECT
public:
    explicit CDesiSalas(TabHora* tabHora, QWidget* parent = nullptr);
};
