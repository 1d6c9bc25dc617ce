/*
 * Binds the six Reunioes columns, with Data as a date-time and the class and room as text, and
 * keeps m_nFields at the same count.
 */
#include "db/tables/ReunioesSet.h"

CReunioesSet::CReunioesSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Reunioes")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 6;
}

void CReunioesSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("IDReuniao", m_IDReuniao, 0);
    BindInt("IDGrupo", m_IDGrupo, 0);
    BindText("Turma", m_Turma);
    BindDateTime("Data", m_Data);
    BindText("Sala", m_Sala);
}
