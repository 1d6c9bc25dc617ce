/*
 * Gives each bound column of Turmas a public typed field, tied to it by BindColumns; the object
 * cannot be copied.
 */
#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Turmas: the classes.
class CTurmaSet : public COrvoRecordset {
public:
    explicit CTurmaSet(CADODatabase* db);
    CTurmaSet(const CTurmaSet&) = delete;

    COrvoField<QString> m_Sigla;
    COrvoField<QString> m_Titulo;
    COrvoField<int> m_Epoca_Inicio;
    COrvoField<int> m_Epoca_Fim;

private:
    void BindColumns();
};
