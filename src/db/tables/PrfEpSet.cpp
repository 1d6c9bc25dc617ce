/*
 * Binds the seven ObservacoesDocente columns and voids the fields; Impressao goes through BindBool
 * although its member is an int, and m_nFields matches the Bind calls.
 */
#include "db/tables/PrfEpSet.h"

CPrfEpSet::CPrfEpSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("ObservacoesDocente")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 7;
}

void CPrfEpSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0, ColLong);
    BindInt("NumDoc", m_NumDoc, 0, ColLong);
    BindText("Comentario", m_Comentario);
    BindInt("Px", m_Px, 0);
    BindInt("Py", m_Py, 0);
    BindDouble("HorasDadas", m_HorasDadas);
    BindBool("Impressao", m_Impressao);
}
