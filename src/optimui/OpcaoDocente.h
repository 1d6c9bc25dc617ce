#pragma once

#include "optimui/PaginaOptimizacao.h"

// The teacher limits of the options sheet.
class COpcaoDocente : public CPaginaOptimizacao {
    Q_OBJECT
public:
    COpcaoDocente(ParamOptimizacao* param, int numHoras, QWidget* parent = nullptr);
};
