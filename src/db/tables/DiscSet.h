/*
 * Holds a subject as typed fields, including one room type for each kind of lesson. Unlike most
 * recordsets here it can be copied.
 */
#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Disciplinas: the subjects.
class CDiscSet : public COrvoRecordset {
public:
    explicit CDiscSet(CADODatabase* db);
    // Written by hand because the fields of the new object need their own bindings as well as the
    // copied states.
    CDiscSet(const CDiscSet& other);

    COrvoField<QString> m_Sigla;
    COrvoField<QString> m_Nome;
    COrvoField<QString> m_Codigo;
    COrvoField<int> m_Epoca_Inicio;
    COrvoField<int> m_Epoca_Fim;
    COrvoField<int> m_Aulas_Teoricas;
    COrvoField<int> m_Aulas_Praticas;
    COrvoField<QString> m_Tipo_Sala_Teorica;
    COrvoField<QString> m_Tipo_Sala_Pratica;
    COrvoField<QString> m_Tipo_Sala_Teorica_Pratica;
    COrvoField<QString> m_Tipo_Sala_Laboratorio;
    COrvoField<QString> m_Tipo_Sala_Seminario;
    COrvoField<QString> m_Tipo_Sala_Estagio;
    COrvoField<QString> m_Tipo_Sala_Tutorial;
    COrvoField<QString> m_Tipo_Sala_Campo;

private:
    void BindColumns();
};
