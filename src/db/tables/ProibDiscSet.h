#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table ProibicaoDisciplinas: the marked hours of the subject assignments.
class CProibDiscSet : public COrvoRecordset {
public:
    explicit CProibDiscSet(CADODatabase* db);
    CProibDiscSet(const CProibDiscSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_NumDivisao;
    COrvoField<int> m_Dia;
    COrvoField<int> m_Hora;
    COrvoField<int> m_TipoHora;

private:
    void BindColumns();
};
