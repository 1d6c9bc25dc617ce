/*
 * Links outside course codes to school course siglas; the code column is bound with ColCodeText,
 * the sigla without it.
 */
#include "db/tables/ExportCursoXmlSet.h"

CExportCursoXmlSet::CExportCursoXmlSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("CodigoCursosXml")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 2;
}

void CExportCursoXmlSet::BindColumns() {
    BindText("CodigoXml", m_CodigoXml, ColCodeText);
    BindText("SiglaCurso", m_SiglaCurso);
}
