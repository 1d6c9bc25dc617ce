#pragma once

#include "db/ADODatabase.h"

// One transaction level for a scope: begun by the constructor, rolled back by
// the destructor unless Commit was called. A user operation wraps its statements
// in one, so that a failure half-way leaves the data as it was.
class CADOTransaction {
public:
    explicit CADOTransaction(CADODatabase* db) : m_pDatabase(db) { m_pDatabase->BeginTrans(); }
    CADOTransaction(const CADOTransaction&) = delete;
    CADOTransaction& operator=(const CADOTransaction&) = delete;
    ~CADOTransaction() {
        if (!m_bDone) {
            try {
                m_pDatabase->RollbackTrans();
            } catch (const CADOException&) {
                // Closing the connection rolls back whatever is left; nothing to add here.
            }
        }
    }
    void Commit() {
        m_pDatabase->CommitTrans();
        m_bDone = true;
    }
    void Rollback() {
        m_bDone = true;
        m_pDatabase->RollbackTrans();
    }

private:
    CADODatabase* m_pDatabase;
    bool m_bDone = false;
};
