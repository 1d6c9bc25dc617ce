/*
 * Ties the columns of Aulas to the record's fields on construction, before SetFieldsVoid() runs.
 */
#include "db/tables/AulaSet.h"

CAulaSet::CAulaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Aulas")) {
    BindColumns();
    SetFieldsVoid();
    // One for each Bind call in BindColumns(); change both together.
    m_nFields = 9;
}

void CAulaSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    BindInt("NumTurno", m_NumTurno, -1);
    BindInt("Dia", m_Dia, 0);
    BindInt("Hora", m_Hora, 0);
    BindText("Sala", m_Sala);
    BindInt("Fixa", m_Fixa, -1);
}
