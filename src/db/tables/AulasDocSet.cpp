/*
 * Ties the columns of AulasDocentesTmp to the record's fields on construction; a column added to
 * BindColumns() also needs m_nFields, now 8, raised.
 */
#include "db/tables/AulasDocSet.h"

CAulasDocSet::CAulasDocSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("AulasDocentesTmp")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 8;
}

void CAulasDocSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("NumDoc", m_NumDoc, 0, ColLong);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    BindInt("NumTurno", m_NumTurno, -1);
    BindInt("Dia", m_Dia, 0);
    BindInt("Hora", m_Hora, 0);
}
