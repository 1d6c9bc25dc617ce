/*
 * Connects the two integer settings of Definicoes to members, both bound with 0.
 */
#include "db/tables/DefinicoesSet.h"

CDefinicoesSet::CDefinicoesSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Definicoes")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 2;
}

void CDefinicoesSet::BindColumns() {
    BindInt("EpocaInicio", m_EpocaInicio, 0);
    BindInt("Versao", m_Versao, 0);
}
