/*
 * Gives typed access to LegendaDisciplinas, a table whose name does not resemble the class name.
 */
#include "db/tables/DiscEpSet.h"

CDiscEpSet::CDiscEpSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("LegendaDisciplinas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 8;
}

void CDiscEpSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    BindInt("NumDivisao", m_NumDivisao, -1);
    BindInt("Px", m_Px, 0, ColLong);
    BindInt("Py", m_Py, 0, ColLong);
    // The member is a COrvoField<int>, although the column is bound with BindBool and not BindInt.
    BindBool("Impressao", m_Impressao);
}
