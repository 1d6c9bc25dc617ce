/*
 * Binds the four ReuniaoHoras columns, of which Hora alone is ColLong, then voids the fields;
 * m_nFields repeats the count.
 */
#include "db/tables/ReuniaoHorasSet.h"

CReuniaoHorasSet::CReuniaoHorasSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("ReuniaoHoras")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 4;
}

void CReuniaoHorasSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("IDDia", m_IDDia, 0);
    BindInt("IDHora", m_IDHora, 0);
    BindInt("Hora", m_Hora, 0, ColLong);
}
