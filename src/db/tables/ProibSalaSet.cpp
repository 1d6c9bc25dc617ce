/*
 * Binds the six ProibicaoSalas columns, with the room and the occupation as text, then voids the
 * fields; m_nFields must follow the Bind calls.
 */
#include "db/tables/ProibSalaSet.h"

CProibSalaSet::CProibSalaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("ProibicaoSalas")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 6;
}

void CProibSalaSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Sala", m_Sala);
    BindInt("Dia", m_Dia, 0);
    BindInt("Hora", m_Hora, 0);
    BindInt("TipoHora", m_TipoHora, 0);
    BindText("OcupacaoTexto", m_OcupacaoTexto);
}
