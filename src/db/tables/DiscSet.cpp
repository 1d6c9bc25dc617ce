/*
 * Binds the Disciplinas columns to members and lets a subject recordset be copied. Both
 * constructors run BindColumns, so a copy has bindings to its own members before it takes over the
 * column states of the source.
 */
#include "db/tables/DiscSet.h"

CDiscSet::CDiscSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Disciplinas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 15;
}

// The columns must be bound before CopyColumnStates runs. m_nFields is not assigned here, so its
// value comes from the base copy.
CDiscSet::CDiscSet(const CDiscSet& other) : COrvoRecordset(other) {
    BindColumns();
    CopyColumnStates(other);
}

void CDiscSet::BindColumns() {
    BindText("Sigla", m_Sigla);
    BindText("Nome", m_Nome);
    BindText("Codigo", m_Codigo, ColCodeText);
    BindInt("Epoca_Inicio", m_Epoca_Inicio, 0, ColInsertZero);
    BindInt("Epoca_Fim", m_Epoca_Fim, 0);
    BindInt("Aulas_Teoricas", m_Aulas_Teoricas, -1);
    BindInt("Aulas_Praticas", m_Aulas_Praticas, -1);
    BindText("Tipo_Sala_Teorica", m_Tipo_Sala_Teorica);
    BindText("Tipo_Sala_Pratica", m_Tipo_Sala_Pratica);
    BindText("Tipo_Sala_Teorica_Pratica", m_Tipo_Sala_Teorica_Pratica);
    BindText("Tipo_Sala_Laboratorio", m_Tipo_Sala_Laboratorio);
    BindText("Tipo_Sala_Seminario", m_Tipo_Sala_Seminario);
    BindText("Tipo_Sala_Estagio", m_Tipo_Sala_Estagio);
    BindText("Tipo_Sala_Tutorial", m_Tipo_Sala_Tutorial);
    BindText("Tipo_Sala_Campo", m_Tipo_Sala_Campo);
}
