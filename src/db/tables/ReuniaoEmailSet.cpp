/*
 * Binds the two columns of Email, neither of them a term number, and sets m_nFields to match.
 */
#include "db/tables/ReuniaoEmailSet.h"

CReuniaoEmailSet::CReuniaoEmailSet(CADODatabase* db) : COrvoRecordset(db, QStringLiteral("Email")) {
    BindColumns();
    SetFieldsVoid();
    m_nFields = 2;
}

void CReuniaoEmailSet::BindColumns() {
    BindText("EmailMsg", m_EmailMsg);
    BindInt("DiasAvanco", m_DiasAvanco, 0);
}
