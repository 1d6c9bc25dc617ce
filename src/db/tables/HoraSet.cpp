/*
 * Maps hour names to members; the column is spelled Nomehora, with a small h.
 */
#include "db/tables/HoraSet.h"

CHoraSet::CHoraSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Horas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 4;
}

void CHoraSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("Hora", m_Hora, 0);
    BindText("Nomehora", m_Nomehora);
    BindInt("TipoHora", m_TipoHora, 0);
}
