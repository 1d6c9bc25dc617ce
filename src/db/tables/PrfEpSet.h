#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table ObservacoesDocente: the legend rows and notes of the teacher timetables.
class CPrfEpSet : public COrvoRecordset {
public:
    explicit CPrfEpSet(CADODatabase* db);
    CPrfEpSet(const CPrfEpSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_NumDoc;
    COrvoField<QString> m_Comentario;
    COrvoField<int> m_Px;
    COrvoField<int> m_Py;
    COrvoField<double> m_HorasDadas;
    COrvoField<int> m_Impressao;

private:
    void BindColumns();
};
