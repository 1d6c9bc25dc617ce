#pragma once

#include "db/ADODatabase.h"

#include <memory>

// One user operation on a connection for a scope (a save with the reads it makes before its
// transaction): together its statements wait for another program's lock at most one time-out
// (CADODatabase::IniciaOperacao). Scopes nest; the outermost one counts. Null: nothing.
class CADOOperacao {
public:
    explicit CADOOperacao(CADODatabase* db) : m_pDatabase(db) {
        if (m_pDatabase)
            m_pDatabase->IniciaOperacao();
    }
    CADOOperacao(const CADOOperacao&) = delete;
    CADOOperacao& operator=(const CADOOperacao&) = delete;
    ~CADOOperacao() {
        if (m_pDatabase)
            m_pDatabase->TerminaOperacao();
    }

private:
    CADODatabase* m_pDatabase;
};
