/*
 * Binds the five ProibicaoTurmas columns, the class as text and the rest as integers, and records
 * that count in m_nFields.
 */
#include "db/tables/ProibTurmaSet.h"

CProibTurmaSet::CProibTurmaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("ProibicaoTurmas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 5;
}

void CProibTurmaSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindInt("Dia", m_Dia, 0);
    BindInt("Hora", m_Hora, 0);
    BindInt("TipoHora", m_TipoHora, 0);
}
