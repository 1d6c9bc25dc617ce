#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table LegendaTurmas: the legend rows of the class timetables.
class CTurmaEpSet : public COrvoRecordset {
public:
    explicit CTurmaEpSet(CADODatabase* db);
    CTurmaEpSet(const CTurmaEpSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<int> m_Px;
    COrvoField<int> m_Py;
    COrvoField<int> m_Impressao;

private:
    void BindColumns();
};
