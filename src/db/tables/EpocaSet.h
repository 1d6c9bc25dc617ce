#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table Epocas: the terms and their calendar weeks.
class CEpocaSet : public COrvoRecordset {
public:
    explicit CEpocaSet(CADODatabase* db);
    CEpocaSet(const CEpocaSet& other);
    // Copies every column member of the other object (set or loaded ones become
    // assigned), leaving the query state alone: load a row, keep a copy, Edit,
    // CopyFields back, change what is needed and Update rewrites the row.
    CEpocaSet& CopyFields(const CEpocaSet& other);
    // The lowest positive term number not yet used.
    int GetFreeNumEpoca();

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Sigla;
    COrvoField<CDateTime> m_Data_Inicio;
    COrvoField<int> m_Numero_Dias;
    COrvoField<int> m_Numero_Horas;
    COrvoField<double> m_Tempos_Hora;
    COrvoField<int> m_Inicio_Noite;
    COrvoField<double> m_Creditos_Noite;
    COrvoField<int> m_IndiceTabNomeDias;
    COrvoField<int> m_IndiceTabNomeHoras;
    COrvoField<int> m_IndiceTabNomeHorasExtra;
    COrvoField<QString> m_Titulo;
    COrvoField<QString> m_SubTitulo;
    COrvoField<int> m_Legenda_Docentes;
    COrvoField<int> m_Contabilizacao_Horas_Extra;
    COrvoField<int> m_Horas_Efectivas;
    COrvoField<int> m_Horas_Extraordinarias;
    COrvoField<int> m_Grau_Academico;
    COrvoField<int> m_Leg_Docentes_Fixa;
    COrvoField<int> m_Legenda_Turmas;
    COrvoField<int> m_Leg_Turmas_Sigla_Disciplina;
    COrvoField<int> m_Leg_Turmas_Nome_Disciplina;
    COrvoField<int> m_Leg_Turmas_Nome_Docente;
    COrvoField<int> m_Leg_Turmas_Director_Turma;
    COrvoField<int> m_Leg_Turmas_Fixa;
    COrvoField<int> m_Salas_Sigla_Turma;
    COrvoField<int> m_Legenda_Salas;
    COrvoField<int> m_Leg_Salas_Fixa;
    COrvoField<int> m_Leg_Salas_Codigo_Docente;
    COrvoField<int> m_Leg_Salas_Nome_Docente;
    COrvoField<int> m_Visivel;
    COrvoField<int> m_Duracao_Almoco;
    COrvoField<int> m_Inicio_Almoco;
    COrvoField<int> m_Fim_Almoco;
    COrvoField<int> m_Consolidada;
    COrvoField<int> m_Tempos_Nao_Lectivos_Turmas;
    COrvoField<int> m_Tempos_Nao_Lectivos_Docentes;
    COrvoField<int> m_Tempos_Nao_Lectivos_Salas;
    COrvoField<int> m_Leg_Docentes_Igual_Todos;
    COrvoField<int> m_Leg_Turmas_Codigo_Docentes;
    COrvoField<int> m_IDPai;

private:
    void BindColumns();
};
