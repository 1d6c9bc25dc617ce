/*
 * Binds lesson durations to members, one row for each lesson of an assignment.
 */
#include "db/tables/HoraAulaSet.h"

CHoraAulaSet::CHoraAulaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("DuracaoAulas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 7;
}

void CHoraAulaSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    BindInt("NumDivisao", m_NumDivisao, -1);
    // Bound with -1 like the division, while the duration uses 0.
    BindInt("NumAula", m_NumAula, -1);
    BindInt("DuracaoAula", m_DuracaoAula, 0);
}
