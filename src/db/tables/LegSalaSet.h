#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table LegendaSalas: the legend rows of the room timetables.
class CLegSalaSet : public COrvoRecordset {
public:
    explicit CLegSalaSet(CADODatabase* db);
    CLegSalaSet(const CLegSalaSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Sala;
    COrvoField<int> m_Px;
    COrvoField<int> m_Py;
    COrvoField<int> m_Impressao;

private:
    void BindColumns();
};
