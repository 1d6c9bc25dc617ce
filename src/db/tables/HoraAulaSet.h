#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table DuracaoAulas: the durations of the lessons of the subject assignments.
class CHoraAulaSet : public COrvoRecordset {
public:
    explicit CHoraAulaSet(CADODatabase* db);
    CHoraAulaSet(const CHoraAulaSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_NumDivisao;
    COrvoField<int> m_NumAula;
    COrvoField<int> m_DuracaoAula;

private:
    void BindColumns();
};
