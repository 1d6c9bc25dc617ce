/*
 * Declares the course row as typed fields that BindColumns links to the table, with copying
 * disabled so each object keeps its own bindings.
 */
#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Cursos: the courses.
class CCursoSet : public COrvoRecordset {
public:
    explicit CCursoSet(CADODatabase* db);
    CCursoSet(const CCursoSet&) = delete;

    COrvoField<int> m_Codigo;
    COrvoField<QString> m_Sigla;
    COrvoField<QString> m_Designacao;
    COrvoField<QString> m_CodigoXml;

private:
    void BindColumns();
};
