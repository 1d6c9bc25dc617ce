/*
 * Binds the four Categorias columns to typed members, so the two hour limits are read and written
 * as doubles.
 */
#include "db/tables/CategSet.h"

CCategSet::CCategSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Categorias")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 4;
}

void CCategSet::BindColumns() {
    BindText("Sigla", m_Sigla);
    BindText("Descricao", m_Descricao);
    BindDouble("Max_Horas_Dia", m_Max_Horas_Dia);
    BindDouble("Numero_Max_Horas", m_Numero_Max_Horas);
}
