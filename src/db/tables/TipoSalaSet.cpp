/*
 * Binds the two text columns of TiposSala, voids the fields and sets m_nFields to match.
 */
#include "db/tables/TipoSalaSet.h"

CTipoSalaSet::CTipoSalaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("TiposSala")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 2;
}

void CTipoSalaSet::BindColumns() {
    BindText("Sigla", m_Sigla);
    BindText("Descricao", m_Descricao);
}
