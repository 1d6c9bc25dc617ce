/*
 * Binds the eleven Docentes columns to members, with flags that differ from column to column.
 */
#include "db/tables/DocenteSet.h"

CDocenteSet::CDocenteSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Docentes")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 11;
}

void CDocenteSet::BindColumns() {
    BindInt("Numero", m_Numero, 0, ColLong);
    BindText("Nome", m_Nome);
    BindText("Categoria", m_Categoria);
    BindDouble("Numero_Horas_Contratadas", m_Numero_Horas_Contratadas, ColSpaced);
    // The first term has ColInsertZero and the last term has ColSpaced, so the two lines are not
    // interchangeable.
    BindInt("Epoca_Inicio", m_Epoca_Inicio, 0, ColInsertZero);
    BindInt("Epoca_Final", m_Epoca_Final, 0, ColSpaced);
    BindDouble("Creditos", m_Creditos, ColSpaced);
    BindText("Grau_Academico", m_Grau_Academico);
    BindText("Codigo", m_Codigo);
    // The column options are bit flags and can be combined with |.
    BindInt("IDGrupo", m_IDGrupo, 0, ColLong | ColSpaced);
    BindText("Email", m_Email);
}
