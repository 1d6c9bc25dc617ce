/*
 * Binds the Epocas row to members and adds ways to copy a term and to number a new one. A new
 * object binds its columns and then voids its fields, while a copied object binds its own columns
 * and then takes the states of the source. CopyFields works on an object that is already bound and
 * moves only column data.
 */
#include "db/tables/EpocaSet.h"

#include "db/DbUtil.h"

CEpocaSet::CEpocaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Epocas")) {
    BindColumns();
    SetFieldsVoid();
    // Must be kept in step with BindColumns, which makes 41 Bind calls; a new column changes both.
    m_nFields = 41;
}

// The base copy does not bind the members of this class, so BindColumns has to come before
// CopyColumnStates.
CEpocaSet::CEpocaSet(const CEpocaSet& other) : COrvoRecordset(other) {
    BindColumns();
    CopyColumnStates(other);
}

// The copied columns include NumEpoca, so a caller that wants a second term and not a rewrite of
// the first must assign a new number afterwards.
CEpocaSet& CEpocaSet::CopyFields(const CEpocaSet& other) {
    CopyColumns(other);
    return *this;
}

// Gaps are reused: with terms 1, 2 and 4 in the table the result is 3.
int CEpocaSet::GetFreeNumEpoca() {
    return GetFirstFreeNumber(m_pDb, QStringLiteral("Epocas"), QStringLiteral("NumEpoca"));
}

void CEpocaSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0, ColLong);
    BindText("Sigla", m_Sigla);
    // The only column bound as a day number; its member is a CDateTime.
    BindDayNumber("Data_Inicio", m_Data_Inicio);
    BindInt("Numero_Dias", m_Numero_Dias, 0);
    BindInt("Numero_Horas", m_Numero_Horas, 0);
    BindDouble("Tempos_Hora", m_Tempos_Hora);
    BindInt("Inicio_Noite", m_Inicio_Noite, 0);
    BindDouble("Creditos_Noite", m_Creditos_Noite);
    BindInt("IndiceTabNomeDias", m_IndiceTabNomeDias, 0);
    BindInt("IndiceTabNomeHoras", m_IndiceTabNomeHoras, 0);
    BindInt("IndiceTabNomeHorasExtra", m_IndiceTabNomeHorasExtra, 0);
    BindText("Titulo", m_Titulo);
    BindText("SubTitulo", m_SubTitulo);
    // The display options from here on are int members bound with -1, while counts and hour
    // positions such as Duracao_Almoco use 0.
    BindInt("Legenda_Docentes", m_Legenda_Docentes, -1);
    BindInt("Contabilizacao_Horas_Extra", m_Contabilizacao_Horas_Extra, -1);
    BindInt("Horas_Efectivas", m_Horas_Efectivas, -1);
    BindInt("Horas_Extraordinarias", m_Horas_Extraordinarias, -1);
    BindInt("Grau_Academico", m_Grau_Academico, -1);
    BindInt("Leg_Docentes_Fixa", m_Leg_Docentes_Fixa, -1);
    BindInt("Legenda_Turmas", m_Legenda_Turmas, -1);
    BindInt("Leg_Turmas_Sigla_Disciplina", m_Leg_Turmas_Sigla_Disciplina, -1);
    BindInt("Leg_Turmas_Nome_Disciplina", m_Leg_Turmas_Nome_Disciplina, -1);
    BindInt("Leg_Turmas_Nome_Docente", m_Leg_Turmas_Nome_Docente, -1);
    BindInt("Leg_Turmas_Director_Turma", m_Leg_Turmas_Director_Turma, -1);
    BindInt("Leg_Turmas_Fixa", m_Leg_Turmas_Fixa, -1);
    BindInt("Salas_Sigla_Turma", m_Salas_Sigla_Turma, -1);
    BindInt("Legenda_Salas", m_Legenda_Salas, -1);
    BindInt("Leg_Salas_Fixa", m_Leg_Salas_Fixa, -1);
    BindInt("Leg_Salas_Codigo_Docente", m_Leg_Salas_Codigo_Docente, -1);
    BindInt("Leg_Salas_Nome_Docente", m_Leg_Salas_Nome_Docente, -1);
    BindInt("Visivel", m_Visivel, -1);
    BindInt("Duracao_Almoco", m_Duracao_Almoco, 0);
    BindInt("Inicio_Almoco", m_Inicio_Almoco, 0);
    BindInt("Fim_Almoco", m_Fim_Almoco, 0);
    BindInt("Consolidada", m_Consolidada, -1);
    BindInt("Tempos_Nao_Lectivos_Turmas", m_Tempos_Nao_Lectivos_Turmas, -1);
    BindInt("Tempos_Nao_Lectivos_Docentes", m_Tempos_Nao_Lectivos_Docentes, -1);
    BindInt("Tempos_Nao_Lectivos_Salas", m_Tempos_Nao_Lectivos_Salas, -1);
    BindInt("Leg_Docentes_Igual_Todos", m_Leg_Docentes_Igual_Todos, -1);
    BindInt("Leg_Turmas_Codigo_Docentes", m_Leg_Turmas_Codigo_Docentes, -1);
    BindInt("IDPai", m_IDPai, 0, ColLong);
}
