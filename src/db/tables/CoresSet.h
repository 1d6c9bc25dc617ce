#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Cores: the print colours of a term.
class CCoresSet : public COrvoRecordset {
public:
    explicit CCoresSet(CADODatabase* db);
    CCoresSet(const CCoresSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_CorAulas;
    COrvoField<int> m_CorDias;
    COrvoField<int> m_CorHoras;
    COrvoField<int> m_CorTemposVazios;
    COrvoField<int> m_CorTemposNaoLectivos;

private:
    void BindColumns();
};
