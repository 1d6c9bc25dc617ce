/*
 * Gives typed access to AtribuicaoDisciplinas, whose table name differs from the class name.
 */
#include "db/tables/HFaltaSet.h"

CHFaltaSet::CHFaltaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("AtribuicaoDisciplinas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 12;
}

void CHFaltaSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    BindInt("NumDivisao", m_NumDivisao, -1);
    // The maximum is bound as a double but the hours given as an integer, so a comparison of the
    // two mixes types.
    BindDouble("HorasMax", m_HorasMax);
    BindInt("HorasDadas", m_HorasDadas, 0);
    BindInt("AlunosDivisao", m_AlunosDivisao, 0);
    BindText("SalaPreferencial", m_SalaPreferencial);
    BindInt("NumAulas", m_NumAulas, 0);
    BindInt("Opcao", m_Opcao, 0);
    BindText("NomeTurno", m_NomeTurno);
}
