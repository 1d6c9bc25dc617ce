/*
 * Binds the outside rooms to members, with the code as an integer and not as text.
 */
#include "db/tables/ExportSalaXmlSet.h"

CExportSalaXmlSet::CExportSalaXmlSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("CodigoSalasXml")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 3;
}

void CExportSalaXmlSet::BindColumns() {
    BindInt("Codigo", m_Codigo, 0);
    BindText("Sigla", m_Sigla);
    BindText("Nome", m_Nome);
}
