/*
 * Binds the room legend rows to members; Impressao goes through BindBool, the two positions
 * through BindInt without ColLong.
 */
#include "db/tables/LegSalaSet.h"

CLegSalaSet::CLegSalaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("LegendaSalas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 5;
}

void CLegSalaSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Sala", m_Sala);
    BindInt("Px", m_Px, 0);
    BindInt("Py", m_Py, 0);
    BindBool("Impressao", m_Impressao);
}
