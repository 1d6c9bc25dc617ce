/*
 * Links the extra-hour names to members, using a set number and an hour number beside the text.
 */
#include "db/tables/HorasExtraSet.h"

CHorasExtraSet::CHorasExtraSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("HorasExtra")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 3;
}

void CHorasExtraSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("NumHoraExtra", m_NumHoraExtra, 0);
    BindText("NomeHoraExtra", m_NomeHoraExtra);
}
