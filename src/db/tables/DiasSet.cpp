/*
 * Links day names, keyed by set and day number, to the fields of a recordset.
 */
#include "db/tables/DiasSet.h"

CDiasSet::CDiasSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Dias")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 3;
}

void CDiasSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("NumDia", m_NumDia, 0);
    BindText("NomeDia", m_NomeDia);
}
