#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table CodigoCursosXml: the outside platform's course codes by the school's
// course sigla, for every term.
class CExportCursoXmlSet : public COrvoRecordset {
public:
    explicit CExportCursoXmlSet(CADODatabase* db);
    CExportCursoXmlSet(const CExportCursoXmlSet&) = delete;

    COrvoField<QString> m_CodigoXml;
    COrvoField<QString> m_SiglaCurso;

private:
    void BindColumns();
};
