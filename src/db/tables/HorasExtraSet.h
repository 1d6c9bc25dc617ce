#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table HorasExtra: the extra-hour name sets.
class CHorasExtraSet : public COrvoRecordset {
public:
    explicit CHorasExtraSet(CADODatabase* db);
    CHorasExtraSet(const CHorasExtraSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_NumHoraExtra;
    COrvoField<QString> m_NomeHoraExtra;

private:
    void BindColumns();
};
