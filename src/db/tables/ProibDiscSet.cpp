/*
 * Binds the eight ProibicaoDisciplinas columns, three of them text and five integers, then voids
 * the fields; a column added here also needs m_nFields raised from 8.
 */
#include "db/tables/ProibDiscSet.h"

CProibDiscSet::CProibDiscSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("ProibicaoDisciplinas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 8;
}

void CProibDiscSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    BindInt("NumDivisao", m_NumDivisao, 0);
    BindInt("Dia", m_Dia, 0);
    BindInt("Hora", m_Hora, 0);
    BindInt("TipoHora", m_TipoHora, 0);
}
