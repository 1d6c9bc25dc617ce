/*
 * Links the two columns of CodigoTurmasXml, term and class sigla, to typed members.
 */
#include "db/tables/ExportTurmaXmlSet.h"

CExportTurmaXmlSet::CExportTurmaXmlSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("CodigoTurmasXml")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 2;
}

void CExportTurmaXmlSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Sigla", m_Sigla);
}
