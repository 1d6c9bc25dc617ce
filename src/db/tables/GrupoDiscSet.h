#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table AgrupamentoDisciplinas: the subject assignments taught together.
class CGrupoDiscSet : public COrvoRecordset {
public:
    explicit CGrupoDiscSet(CADODatabase* db);
    CGrupoDiscSet(const CGrupoDiscSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_NomeGrupo;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_NumDivisao;
    COrvoField<int> m_MesmaSala;

private:
    void BindColumns();
};
