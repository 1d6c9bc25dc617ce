#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table LegendaDisciplinas: the legend rows of the subject assignments.
class CDiscEpSet : public COrvoRecordset {
public:
    explicit CDiscEpSet(CADODatabase* db);
    CDiscEpSet(const CDiscEpSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_NumDivisao;
    COrvoField<int> m_Px;
    COrvoField<int> m_Py;
    COrvoField<int> m_Impressao;

private:
    void BindColumns();
};
