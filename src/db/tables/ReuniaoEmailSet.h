#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Email: the meeting notice template (one row).
class CReuniaoEmailSet : public COrvoRecordset {
public:
    explicit CReuniaoEmailSet(CADODatabase* db);
    CReuniaoEmailSet(const CReuniaoEmailSet&) = delete;
    // The table holds one row for the whole database: this Edit changes every row.
    using COrvoRecordset::EditAll;

    COrvoField<QString> m_EmailMsg;
    COrvoField<int> m_DiasAvanco;

private:
    void BindColumns();
};
