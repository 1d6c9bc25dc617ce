/*
 * Maps each teacher's share in a subject assignment to typed members.
 */
#include "db/tables/DocAtribsSet.h"

CDocAtribsSet::CDocAtribsSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("AtribuicaoDocentes")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 7;
}

void CDocAtribsSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    BindInt("Turno", m_Turno, -1);
    BindInt("NumDoc", m_NumDoc, 0, ColLong);
    // Bound with 100, where the other integer columns of this table use 0 or -1.
    BindInt("Percentagem", m_Percentagem, 100);
}
