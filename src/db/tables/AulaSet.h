#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Aulas: the placed lessons, one row per lesson hour.
class CAulaSet : public COrvoRecordset {
public:
    explicit CAulaSet(CADODatabase* db);
    CAulaSet(const CAulaSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_NumTurno;
    COrvoField<int> m_Dia;
    COrvoField<int> m_Hora;
    COrvoField<QString> m_Sala;
    COrvoField<int> m_Fixa;

private:
    void BindColumns();
};
