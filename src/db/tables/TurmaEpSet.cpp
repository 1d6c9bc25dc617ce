/*
 * Binds the five LegendaTurmas columns; Impressao goes through BindBool into an int member, and
 * m_nFields repeats the column count.
 */
#include "db/tables/TurmaEpSet.h"

CTurmaEpSet::CTurmaEpSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("LegendaTurmas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 5;
}

void CTurmaEpSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindInt("Px", m_Px, 0);
    BindInt("Py", m_Py, 0);
    BindBool("Impressao", m_Impressao);
}
