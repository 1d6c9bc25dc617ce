#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table ProibicaoDocentes: the marked hours of the teachers.
class CProibProfSet : public COrvoRecordset {
public:
    explicit CProibProfSet(CADODatabase* db);
    CProibProfSet(const CProibProfSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_NumDoc;
    COrvoField<int> m_Dia;
    COrvoField<int> m_Hora;
    COrvoField<int> m_TipoHora;

private:
    void BindColumns();
};
