#pragma once

#include "optimui/PaginaOptimizacao.h"

// The subject criteria of the weights sheet.
class CParOptDiscPage : public CPaginaOptimizacao {
    Q_OBJECT
public:
    CParOptDiscPage(ParamOptimizacao* param, QWidget* parent = nullptr);
};
