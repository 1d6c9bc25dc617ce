/*
 * Binds the four ServicoDocente columns, with NumDoc as ColLong and CargaHoraria as a double, then
 * voids the fields and sets m_nFields to match.
 */
#include "db/tables/ServicoDocSet.h"

CServicoDocSet::CServicoDocSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("ServicoDocente")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 4;
}

void CServicoDocSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("NumDoc", m_NumDoc, 0, ColLong);
    BindInt("NumHoraExtra", m_NumHoraExtra, 0);
    BindDouble("CargaHoraria", m_CargaHoraria);
}
