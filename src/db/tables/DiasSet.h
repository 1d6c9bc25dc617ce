#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Dias: the day-name sets.
class CDiasSet : public COrvoRecordset {
public:
    explicit CDiasSet(CADODatabase* db);
    CDiasSet(const CDiasSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_NumDia;
    COrvoField<QString> m_NomeDia;

private:
    void BindColumns();
};
