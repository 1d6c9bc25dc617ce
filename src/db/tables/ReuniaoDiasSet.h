#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table ReuniaoDias: the meeting configurations and their days.
class CReuniaoDiasSet : public COrvoRecordset {
public:
    explicit CReuniaoDiasSet(CADODatabase* db);
    CReuniaoDiasSet(const CReuniaoDiasSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_IDPai;
    COrvoField<int> m_IDDia;
    COrvoField<QString> m_Nome;
    COrvoField<QString> m_Descricao;
    COrvoField<int> m_Duracao;
    COrvoField<double> m_Valor;

private:
    void BindColumns();
};
