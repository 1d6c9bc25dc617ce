#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table CodigoPlanoCursosXml: the outside platform's course plans per term.
class CExportPlanoCursoXmlSet : public COrvoRecordset {
public:
    explicit CExportPlanoCursoXmlSet(CADODatabase* db);
    CExportPlanoCursoXmlSet(const CExportPlanoCursoXmlSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Codigo;
    COrvoField<QString> m_CodigoCurso;
    COrvoField<QString> m_CodigoDisciplina;
    COrvoField<int> m_AnoCurso;
    COrvoField<QString> m_PeriodoCurso;

private:
    void BindColumns();
};
