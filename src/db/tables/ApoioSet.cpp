/*
 * Ties the five AulasApoio columns to the record's fields on construction; m_nFields matches the
 * number of Bind calls.
 */
#include "db/tables/ApoioSet.h"

CApoioSet::CApoioSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("AulasApoio")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 5;
}

void CApoioSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("Dia", m_Dia, 0);
    BindInt("Hora", m_Hora, 0);
    BindInt("HoraExtra", m_HoraExtra, 0);
    BindInt("NumDoc", m_NumDoc, 0, ColLong);
}
