/*
 * Binds the four PlanoCursos columns to the members, then voids the fields; m_nFields must equal
 * the number of Bind calls.
 */
#include "db/tables/PlanoCursoSet.h"

CPlanoCursoSet::CPlanoCursoSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("PlanoCursos")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 4;
}

void CPlanoCursoSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("CodigoCurso", m_CodigoCurso, 0);
    BindText("SiglaTurma", m_SiglaTurma);
    BindInt("AnoCurso", m_AnoCurso, 0);
}
