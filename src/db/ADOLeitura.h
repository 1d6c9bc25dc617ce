#pragma once

#include "db/ADODatabase.h"

// One read transaction for a scope: the reads inside it see one committed state of the file, however
// other programs commit meanwhile. Deferred, it takes no write lock: in WAL mode nobody waits for
// it; with the rollback journal a writer's commit waits for its end, so it holds reads only, never a
// box or another wait. Inside a transaction of the connection's already, that one serves.
class CADOLeitura {
public:
    explicit CADOLeitura(CADODatabase* db) : m_pDatabase(db) {
        if (m_pDatabase && m_pDatabase->IsOpen() && !m_pDatabase->IsInTransaction()) {
            m_pDatabase->Execute(QStringLiteral("BEGIN"));
            m_bPropria = true;
        }
    }
    CADOLeitura(const CADOLeitura&) = delete;
    CADOLeitura& operator=(const CADOLeitura&) = delete;
    ~CADOLeitura() {
        if (m_bPropria && m_pDatabase->IsInTransaction()) {
            try {
                m_pDatabase->Execute(QStringLiteral("COMMIT"));
            } catch (const CADOException&) {
                // A read has nothing to keep: closing the connection ends it too.
            }
        }
    }

private:
    CADODatabase* m_pDatabase;
    bool m_bPropria = false;
};
