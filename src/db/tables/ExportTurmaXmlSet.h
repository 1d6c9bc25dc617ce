#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table CodigoTurmasXml: the classes the outside platform knows, per term.
class CExportTurmaXmlSet : public COrvoRecordset {
public:
    explicit CExportTurmaXmlSet(CADODatabase* db);
    CExportTurmaXmlSet(const CExportTurmaXmlSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Sigla;

private:
    void BindColumns();
};
