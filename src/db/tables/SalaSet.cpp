/*
 * Binds the six Salas columns and voids the fields; Epoca_Inicio alone carries ColInsertZero and
 * Codigo alone ColCodeText, so keep those flags when editing.
 */
#include "db/tables/SalaSet.h"

CSalaSet::CSalaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Salas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 6;
}

void CSalaSet::BindColumns() {
    BindText("Sigla", m_Sigla);
    BindText("Tipo", m_Tipo);
    BindInt("Capacidade", m_Capacidade, 0);
    BindInt("Epoca_Inicio", m_Epoca_Inicio, 0, ColInsertZero);
    BindInt("Epoca_Fim", m_Epoca_Fim, 0);
    BindText("Codigo", m_Codigo, ColCodeText);
}
