#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table PlanoCursos: the classes of the courses per term.
class CPlanoCursoSet : public COrvoRecordset {
public:
    explicit CPlanoCursoSet(CADODatabase* db);
    CPlanoCursoSet(const CPlanoCursoSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_CodigoCurso;
    COrvoField<QString> m_SiglaTurma;
    COrvoField<int> m_AnoCurso;

private:
    void BindColumns();
};
