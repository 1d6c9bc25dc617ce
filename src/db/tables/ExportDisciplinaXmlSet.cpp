/*
 * Maps the outside subject codes to members, with NumEpoca as the sole integer and the code kept
 * as text.
 */
#include "db/tables/ExportDisciplinaXmlSet.h"

CExportDisciplinaXmlSet::CExportDisciplinaXmlSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("CodigoDisciplinasXml")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 4;
}

void CExportDisciplinaXmlSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Codigo", m_Codigo);
    BindText("Sigla", m_Sigla);
    BindText("Nome", m_Nome);
}
