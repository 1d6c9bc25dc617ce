#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table CodigoDocentesXml: the outside platform's teacher codes, filled by the import.
class CExportDocenteXmlSet : public COrvoRecordset {
public:
    explicit CExportDocenteXmlSet(CADODatabase* db);
    CExportDocenteXmlSet(const CExportDocenteXmlSet&) = delete;

    COrvoField<QString> m_Codigo;
    COrvoField<QString> m_Nome;
    COrvoField<int> m_Numero;
    COrvoField<QString> m_Categoria;
    COrvoField<QString> m_Grupo;

private:
    void BindColumns();
};
