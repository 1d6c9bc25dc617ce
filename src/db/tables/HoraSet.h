#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Horas: the hour-name sets.
class CHoraSet : public COrvoRecordset {
public:
    explicit CHoraSet(CADODatabase* db);
    CHoraSet(const CHoraSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_Hora;
    COrvoField<QString> m_Nomehora;
    COrvoField<int> m_TipoHora;

private:
    void BindColumns();
};
