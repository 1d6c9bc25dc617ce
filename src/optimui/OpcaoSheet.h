#pragma once

#include "optimui/FolhaOptimizacao.h"

class ParamOptimizacao;

// The options sheet: the six workload limits of the open term (class and teacher pages over a
// working copy of the term's optimisation record); numHoras is the term's hours per day.
class COpcaoSheet : public CFolhaOptimizacao {
    Q_OBJECT
public:
    COpcaoSheet(ParamOptimizacao* param, int numHoras, const QString& titulo, QWidget* parent);
};
