#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Definicoes: the database settings (one row).
class CDefinicoesSet : public COrvoRecordset {
public:
    explicit CDefinicoesSet(CADODatabase* db);
    CDefinicoesSet(const CDefinicoesSet&) = delete;
    // The table holds one row for the whole database: this Edit changes every row.
    using COrvoRecordset::EditAll;

    COrvoField<int> m_EpocaInicio;
    COrvoField<int> m_Versao;

private:
    void BindColumns();
};
