/*
 * Wires the seven DirectorTurma columns to members during construction.
 */
#include "db/tables/DirectorTurmaSet.h"

CDirectorTurmaSet::CDirectorTurmaSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("DirectorTurma")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 7;
}

void CDirectorTurmaSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindText("Turma", m_Turma);
    BindInt("NumDoc", m_NumDoc, 0, ColLong);
    // The column names start with a digit, which a C++ name cannot do, so the m_ prefix matters
    // here.
    BindInt("1Sec", m_1Sec, 0, ColLong);
    BindInt("2Sec", m_2Sec, 0, ColLong);
    BindText("Sala", m_Sala);
    BindInt("Ordem", m_Ordem, 0);
}
