/*
 * Ties one Cores row to integer members when the object is built.
 */
#include "db/tables/CoresSet.h"

CCoresSet::CCoresSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Cores")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 6;
}

void CCoresSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    // The colour columns all carry ColLong, which the term number above does without.
    BindInt("CorAulas", m_CorAulas, 0, ColLong);
    BindInt("CorDias", m_CorDias, 0, ColLong);
    BindInt("CorHoras", m_CorHoras, 0, ColLong);
    BindInt("CorTemposVazios", m_CorTemposVazios, 0, ColLong);
    BindInt("CorTemposNaoLectivos", m_CorTemposNaoLectivos, 0, ColLong);
}
