/*
 * Binds the teacher groups to members; IDGrupo has ColLong, as the column of that name has in
 * CDocenteSet.
 */
#include "db/tables/GrupoDocSet.h"

CGrupoDocSet::CGrupoDocSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("GrupoDocentes")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 3;
}

void CGrupoDocSet::BindColumns() {
    BindInt("IDGrupo", m_IDGrupo, 0, ColLong);
    BindText("CodigoGrupo", m_CodigoGrupo, ColCodeText);
    BindText("Descricao", m_Descricao);
}
