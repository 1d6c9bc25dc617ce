#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Reunioes: the saved meeting plans.
class CReunioesSet : public COrvoRecordset {
public:
    explicit CReunioesSet(CADODatabase* db);
    CReunioesSet(const CReunioesSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<int> m_IDReuniao;
    COrvoField<int> m_IDGrupo;
    COrvoField<QString> m_Turma;
    COrvoField<CDateTime> m_Data;
    COrvoField<QString> m_Sala;

private:
    void BindColumns();
};
