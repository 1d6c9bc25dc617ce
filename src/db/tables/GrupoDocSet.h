#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table GrupoDocentes: the teacher groups.
class CGrupoDocSet : public COrvoRecordset {
public:
    explicit CGrupoDocSet(CADODatabase* db);
    CGrupoDocSet(const CGrupoDocSet&) = delete;

    COrvoField<int> m_IDGrupo;
    COrvoField<QString> m_CodigoGrupo;
    COrvoField<QString> m_Descricao;

private:
    void BindColumns();
};
