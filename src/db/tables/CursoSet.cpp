/*
 * Maps a Cursos row to members through the base recordset.
 */
#include "db/tables/CursoSet.h"

CCursoSet::CCursoSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Cursos")) {
    BindColumns();
    SetFieldsVoid();
    // Equals the number of Bind calls in BindColumns.
    m_nFields = 4;
}

void CCursoSet::BindColumns() {
    BindInt("Codigo", m_Codigo, 0);
    BindText("Sigla", m_Sigla);
    BindText("Designacao", m_Designacao);
    BindText("CodigoXml", m_CodigoXml, ColCodeText);
}
