#pragma once

#include "optimui/PaginaOptimizacao.h"

// The teacher criteria of the weights sheet.
class CParOptDocPage : public CPaginaOptimizacao {
    Q_OBJECT
public:
    CParOptDocPage(ParamOptimizacao* param, QWidget* parent = nullptr);
};
