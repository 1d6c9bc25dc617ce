/*
 * Describes a teacher row as typed fields filled through the bindings made in the constructor.
 * Contracted hours and credits are doubles, so fractions such as 7.5 fit, and copying is disabled.
 */
#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Docentes: the teachers.
class CDocenteSet : public COrvoRecordset {
public:
    explicit CDocenteSet(CADODatabase* db);
    CDocenteSet(const CDocenteSet&) = delete;

    COrvoField<int> m_Numero;
    COrvoField<QString> m_Nome;
    COrvoField<QString> m_Categoria;
    COrvoField<double> m_Numero_Horas_Contratadas;
    COrvoField<int> m_Epoca_Inicio;
    COrvoField<int> m_Epoca_Final;
    COrvoField<double> m_Creditos;
    COrvoField<QString> m_Grau_Academico;
    COrvoField<QString> m_Codigo;
    COrvoField<int> m_IDGrupo;
    COrvoField<QString> m_Email;

private:
    void BindColumns();
};
