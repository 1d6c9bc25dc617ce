#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table CodigoDisciplinasXml: the outside platform's subject codes per term.
class CExportDisciplinaXmlSet : public COrvoRecordset {
public:
    explicit CExportDisciplinaXmlSet(CADODatabase* db);
    CExportDisciplinaXmlSet(const CExportDisciplinaXmlSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Codigo;
    COrvoField<QString> m_Sigla;
    COrvoField<QString> m_Nome;

private:
    void BindColumns();
};
