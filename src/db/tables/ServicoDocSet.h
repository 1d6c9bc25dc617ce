#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table ServicoDocente: the teachers' load in the extra hours.
class CServicoDocSet : public COrvoRecordset {
public:
    explicit CServicoDocSet(CADODatabase* db);
    CServicoDocSet(const CServicoDocSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_NumDoc;
    COrvoField<int> m_NumHoraExtra;
    COrvoField<double> m_CargaHoraria;

private:
    void BindColumns();
};
