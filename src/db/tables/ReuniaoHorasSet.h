#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table ReuniaoHoras: the meeting hours of the meeting days.
class CReuniaoHorasSet : public COrvoRecordset {
public:
    explicit CReuniaoHorasSet(CADODatabase* db);
    CReuniaoHorasSet(const CReuniaoHorasSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_IDDia;
    COrvoField<int> m_IDHora;
    COrvoField<int> m_Hora;

private:
    void BindColumns();
};
