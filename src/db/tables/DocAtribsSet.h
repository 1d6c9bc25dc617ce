#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table AtribuicaoDocentes: the teachers of the subject assignments.
class CDocAtribsSet : public COrvoRecordset {
public:
    explicit CDocAtribsSet(CADODatabase* db);
    CDocAtribsSet(const CDocAtribsSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_Turno;
    COrvoField<int> m_NumDoc;
    COrvoField<int> m_Percentagem;

private:
    void BindColumns();
};
