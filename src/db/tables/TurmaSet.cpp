/*
 * Binds the four Turmas columns and voids the fields; Epoca_Inicio has ColInsertZero while
 * Epoca_Fim has no flag.
 */
#include "db/tables/TurmaSet.h"

CTurmaSet::CTurmaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Turmas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 4;
}

void CTurmaSet::BindColumns() {
    BindText("Sigla", m_Sigla);
    BindText("Titulo", m_Titulo);
    BindInt("Epoca_Inicio", m_Epoca_Inicio, 0, ColInsertZero);
    BindInt("Epoca_Fim", m_Epoca_Fim, 0);
}
