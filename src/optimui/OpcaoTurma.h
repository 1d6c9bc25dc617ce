#pragma once

#include "optimui/PaginaOptimizacao.h"

// The class limits of the options sheet.
class COpcaoTurma : public CPaginaOptimizacao {
    Q_OBJECT
public:
    COpcaoTurma(ParamOptimizacao* param, int numHoras, QWidget* parent = nullptr);
};
