#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table ProibicaoTurmas: the marked hours of the classes.
class CProibTurmaSet : public COrvoRecordset {
public:
    explicit CProibTurmaSet(CADODatabase* db);
    CProibTurmaSet(const CProibTurmaSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<int> m_Dia;
    COrvoField<int> m_Hora;
    COrvoField<int> m_TipoHora;

private:
    void BindColumns();
};
