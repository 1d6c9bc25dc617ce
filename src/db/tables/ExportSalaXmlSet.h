#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table CodigoSalasXml: the outside platform's rooms by numeric code.
class CExportSalaXmlSet : public COrvoRecordset {
public:
    explicit CExportSalaXmlSet(CADODatabase* db);
    CExportSalaXmlSet(const CExportSalaXmlSet&) = delete;

    COrvoField<int> m_Codigo;
    COrvoField<QString> m_Sigla;
    COrvoField<QString> m_Nome;

private:
    void BindColumns();
};
