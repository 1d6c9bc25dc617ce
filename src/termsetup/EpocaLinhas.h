#pragma once

#include "platform/DateTime.h"

#include <QString>

#include <vector>

class CADODatabase;

// One row of Epocas as the term choosers show it.
struct SEpocaLinha {
    int numEpoca = 0;
    QString sigla;
    CDateTime dataInicio = CDateTime::Null();
    int idPai = 0;
};

// The rows of one parent (0: the terms) in "Data_Inicio, Sigla" order. A database error
// reaches the caller.
std::vector<SEpocaLinha> LeEpocasFilhas(CADODatabase* db, int pai);
