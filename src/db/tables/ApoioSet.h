#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table AulasApoio: the support lessons of teachers, one row per time unit.
class CApoioSet : public COrvoRecordset {
public:
    explicit CApoioSet(CADODatabase* db);
    CApoioSet(const CApoioSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_Dia;
    COrvoField<int> m_Hora;
    COrvoField<int> m_HoraExtra;
    COrvoField<int> m_NumDoc;

private:
    void BindColumns();
};
