/*
 * Maps outside course plans to members; a plan refers to its course and subject by text codes, and
 * only the term and course year are integers.
 */
#include "db/tables/ExportPlanoCursoXmlSet.h"

CExportPlanoCursoXmlSet::CExportPlanoCursoXmlSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("CodigoPlanoCursosXml")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 6;
}

void CExportPlanoCursoXmlSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Codigo", m_Codigo);
    BindText("CodigoCurso", m_CodigoCurso);
    BindText("CodigoDisciplina", m_CodigoDisciplina);
    BindInt("AnoCurso", m_AnoCurso, 0);
    BindText("PeriodoCurso", m_PeriodoCurso);
}
