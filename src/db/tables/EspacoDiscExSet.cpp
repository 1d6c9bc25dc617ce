/*
 * Binds the spacing rules to members and works out the number of the next rule in a term. The
 * lookup opens a second recordset on the same database, so the filter, sort and current row of the
 * calling object stay as they are.
 */
#include "db/tables/EspacoDiscExSet.h"

#include "platform/MessageHandler.h"

CEspacoDiscExSet::CEspacoDiscExSet(CADODatabase* db)
    : COrvoRecordset(db, QStringLiteral("EspacamentoDisciplinasEx")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 11;
}

int CEspacoDiscExSet::GetNextNumEspaco(int numEpoca) {
    try {
        CEspacoDiscExSet rs(m_pDb);
        rs.SetFilter(QStringLiteral("NumEpoca=%1").arg(numEpoca));
        rs.SetSort(QStringLiteral("NumEspaco"));
        rs.Open();
        // No row to stand on right after opening means the term has no rules yet.
        if (rs.IsBof())
            return 1;
        rs.MoveLast();
        // Moving alone does not fill the members, so the last row is loaded before m_NumEspaco is
        // read.
        rs.DoFieldExchange();
        // Gaps are not filled: rules 1, 2 and 5 give 6.
        return rs.m_NumEspaco + 1;
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return -1;
    }
}

void CEspacoDiscExSet::BindColumns() {
    BindInt("NumEpoca", m_NumEpoca, 0);
    BindInt("NumEspaco", m_NumEspaco, 0, ColLong);
    BindText("Turma", m_Turma);
    BindText("Disciplina", m_Disciplina);
    BindText("TipoAula", m_TipoAula);
    BindInt("Turno", m_Turno, 0);
    BindInt("EspacoDias", m_EspacoDias, 0);
    BindInt("EspacoHoras", m_EspacoHoras, 0);
    BindInt("SoTurma", m_SoTurma, -1);
    BindInt("Almoco", m_Almoco, -1);
    BindInt("MesmaDisciplina", m_MesmaDisciplina, -1);
}
