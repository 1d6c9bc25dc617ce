#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Categorias: the teacher categories.
class CCategSet : public COrvoRecordset {
public:
    explicit CCategSet(CADODatabase* db);
    CCategSet(const CCategSet&) = delete;

    COrvoField<QString> m_Sigla;
    COrvoField<QString> m_Descricao;
    COrvoField<double> m_Max_Horas_Dia;
    COrvoField<double> m_Numero_Max_Horas;

private:
    void BindColumns();
};
