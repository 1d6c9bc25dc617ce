#pragma once

#include <QString>

class CADODatabase;

// Another database file attached to a connection under a schema name while the object lives.
//
// The file is named by its file: URI, bound as a parameter (never pasted into the statement),
// read-only as CVfsLeitura reads it (its last committed state, nothing made beside it that its
// owner cannot write) for a file that must only be read, or with mode=rw otherwise: neither creates
// a file, so a path that names none fails. SQLite cannot attach or detach inside a transaction: the
// object is made before the transaction begins and destroyed after its commit or rollback. The
// schema name is the program's own constant. A failure to attach raises CADOException; a failure
// to detach is logged.
class CBaseAnexa {
public:
    CBaseAnexa(CADODatabase* db, const QString& esquema, const QString& caminho, bool soLeitura);
    CBaseAnexa(const CBaseAnexa&) = delete;
    CBaseAnexa& operator=(const CBaseAnexa&) = delete;
    ~CBaseAnexa();

    const QString& GetEsquema() const { return m_sEsquema; }

private:
    CADODatabase* m_pDb;
    QString m_sEsquema;
};
