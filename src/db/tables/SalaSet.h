/*
 * Gives each bound column of Salas a public typed field, which the constructor ties to its column
 * through BindColumns; the object cannot be copied.
 */
#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Salas: the rooms.
class CSalaSet : public COrvoRecordset {
public:
    explicit CSalaSet(CADODatabase* db);
    CSalaSet(const CSalaSet&) = delete;

    COrvoField<QString> m_Sigla;
    COrvoField<QString> m_Tipo;
    COrvoField<int> m_Capacidade;
    COrvoField<int> m_Epoca_Inicio;
    COrvoField<int> m_Epoca_Fim;
    COrvoField<QString> m_Codigo;

private:
    void BindColumns();
};
