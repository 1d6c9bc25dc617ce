/*
 * Binds the seven ReuniaoDias columns, where IDPai and IDDia are plain integers and Valor is a
 * double, and keeps m_nFields equal to the Bind calls.
 */
#include "db/tables/ReuniaoDiasSet.h"

CReuniaoDiasSet::CReuniaoDiasSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("ReuniaoDias")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 7;
}

void CReuniaoDiasSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("IDPai", m_IDPai, 0);
    BindInt("IDDia", m_IDDia, 0);
    BindText("Nome", m_Nome);
    BindText("Descricao", m_Descricao);
    BindInt("Duracao", m_Duracao, 0);
    BindDouble("Valor", m_Valor);
}
