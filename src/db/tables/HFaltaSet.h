/*
 * Models one subject assignment as typed fields. Turma, Disciplina, TipoAula and NumDivisao also
 * appear in the lesson-duration and legend recordsets, which lets their rows be matched to an
 * assignment within a term.
 */
#pragma once

#include "db/OrvoRecordset.h"

// Recordset of the table AtribuicaoDisciplinas: the subject assignments of the classes.
class CHFaltaSet : public COrvoRecordset {
public:
    explicit CHFaltaSet(CADODatabase* db);
    CHFaltaSet(const CHFaltaSet&) = delete;

    COrvoField<int> m_NumEpoca;
    COrvoField<QString> m_Turma;
    COrvoField<QString> m_Disciplina;
    COrvoField<QString> m_TipoAula;
    COrvoField<int> m_NumDivisao;
    COrvoField<double> m_HorasMax;
    COrvoField<int> m_HorasDadas;
    COrvoField<int> m_AlunosDivisao;
    COrvoField<QString> m_SalaPreferencial;
    COrvoField<int> m_NumAulas;
    COrvoField<int> m_Opcao;
    COrvoField<QString> m_NomeTurno;

private:
    void BindColumns();
};
