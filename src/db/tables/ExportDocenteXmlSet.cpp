/*
 * Binds the outside teacher list to members; Codigo is text while Numero is an integer, so the two
 * are not interchangeable.
 */
#include "db/tables/ExportDocenteXmlSet.h"

CExportDocenteXmlSet::CExportDocenteXmlSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("CodigoDocentesXml")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 5;
}

void CExportDocenteXmlSet::BindColumns() {
    BindText("Codigo", m_Codigo);
    BindText("Nome", m_Nome);
    BindInt("Numero", m_Numero, 0);
    BindText("Categoria", m_Categoria);
    BindText("Grupo", m_Grupo);
}
