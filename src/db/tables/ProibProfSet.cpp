/*
 * Binds the five ProibicaoDocentes columns, all integers with NumDoc as ColLong, then voids the
 * fields; m_nFields repeats that count.
 */
#include "db/tables/ProibProfSet.h"

CProibProfSet::CProibProfSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("ProibicaoDocentes")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 5;
}

void CProibProfSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("NumDoc", m_NumDoc, 0, ColLong);
    BindInt("Dia", m_Dia, 0);
    BindInt("Hora", m_Hora, 0);
    BindInt("TipoHora", m_TipoHora, 0);
}
