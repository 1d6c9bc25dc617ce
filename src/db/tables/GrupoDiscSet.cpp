/*
 * Maps the members of each assignment group to fields, one row per assignment.
 */
#include "db/tables/GrupoDiscSet.h"

CGrupoDiscSet::CGrupoDiscSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("AgrupamentoDisciplinas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 7;
}

void CGrupoDiscSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("NomeGrupo", m_NomeGrupo);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    // Bound with 0 here, but with -1 in CHFaltaSet, CHoraAulaSet and CDiscEpSet.
    BindInt("NumDivisao", m_NumDivisao, 0);
    BindInt("MesmaSala", m_MesmaSala, 0);
}
