#pragma once

#include "optimui/PaginaOptimizacao.h"

// The class criteria of the weights sheet.
class CParOptTurPage : public CPaginaOptimizacao {
    Q_OBJECT
public:
    CParOptTurPage(ParamOptimizacao* param, QWidget* parent = nullptr);
};
