#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table ProibicaoSalas: the marked and reserved hours of the rooms.
class CProibSalaSet : public COrvoRecordset {
public:
    explicit CProibSalaSet(CADODatabase* db);
    CProibSalaSet(const CProibSalaSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Sala;
    COrvoField<int> m_Dia;
    COrvoField<int> m_Hora;
    COrvoField<int> m_TipoHora;
    COrvoField<QString> m_OcupacaoTexto;

private:
    void BindColumns();
};
