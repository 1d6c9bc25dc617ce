#pragma once

#include "optimui/FolhaOptimizacao.h"

class ParamOptimizacao;

// The weights sheet: which criteria count, and how much, for the open term (class, teacher and
// subject pages over a working copy of the term's optimisation record).
class CParOptimiSheet : public CFolhaOptimizacao {
    Q_OBJECT
public:
    CParOptimiSheet(ParamOptimizacao* param, const QString& titulo, QWidget* parent);
};
