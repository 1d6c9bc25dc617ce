#pragma once

#include "db/ADOException.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>

struct sqlite3;

// The connection to the school's database file, an SQLite 3 database.
//
// Connection strings: the provider form "Provider=...;Data Source=<path>;Mode=Share Exclusive;"
// is accepted as the callers build it (the provider is ignored, "Mode=Share Exclusive"
// holds the file's lock for the whole connection); a bare path works too.
// A missing file is an error: new files are made by CADOXCatalog::CreateDatabase.
//
// Each connection waits for other users' locks (busy timeout: the connection
// time-out in seconds, 15 s when 0) and opens the file in WAL mode; in networked
// mode the file may sit on a share where WAL cannot work, so SetJournalMode
// (JournalRollback) before Open selects the rollback journal instead.
//
// Errors: a failure raises CADOException with SQLite's extended result code and
// its message; the connection keeps the long diagnostic text in GetLastErrorString
// ("Connection String = ...\nCADODataBase Error\n\tCode = ...").
//
// Values from outside are bound, never formatted into the text: Execute(sql, params)
// binds each QVariant to the positional "?" markers in order. Accepted values:
// int, qlonglong, uint, double, QString, CDateTime (stored as its day number;
// a null CDateTime as NULL), bool (1 or 0), QByteArray, and a null or invalid
// QVariant (NULL).
//
// Transactions: BeginTrans/CommitTrans/RollbackTrans nest. The outermost level is a
// real transaction (BEGIN IMMEDIATE, so that a writer waits for others at the start
// rather than failing half-way); each inner level is a savepoint, so rolling back an
// inner level undoes only its own work. CADOTransaction wraps one level for a scope.
class CADODatabase {
public:
    enum EJournalMode { JournalWal = 0, JournalRollback = 1 };

    // The state shared by the connection and the recordsets made on it, so that
    // a recordset outliving its connection finds it closed instead of dangling.
    struct Connection {
        sqlite3* handle = nullptr;
    };

    CADODatabase();
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;
    virtual ~CADODatabase();

    // Opens (or reopens) the database; an empty string reopens the stored one.
    // Returns true; a failure raises CADOException and leaves the connection closed.
    bool Open(const QString& connectionString = QString(), const QString& user = QString(),
              const QString& password = QString());
    void Close();
    bool IsOpen() const;

    // Runs statements that return no rows (several, separated by ";", are run in order).
    bool Execute(const QString& sql);
    // Runs one statement with its "?" markers bound to the values, in order.
    bool Execute(const QString& sql, const QVariantList& params);
    // Rows changed by the last Execute.
    long long GetRecordsAffected() const { return m_nRecordsAffected; }

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // 0 outside a transaction; 1 in the outermost level; more inside nested levels.
    int GetTransactionLevel() const { return m_nTransLevel; }

    QString GetConnectionString() const { return m_strConnection; }
    // The path of the file of the stored connection string.
    QString GetDataSource() const;

    void SetConnectionTimeout(long seconds) { m_nConnectionTimeout = seconds; }
    long GetConnectionTimeout() const { return m_nConnectionTimeout; }
    // Takes effect at the next Open.
    void SetJournalMode(EJournalMode mode) { m_eJournalMode = mode; }
    EJournalMode GetJournalMode() const { return m_eJournalMode; }

    QString GetLastErrorString() const { return m_strLastError; }
    QString GetLastErrorDscString() const { return m_strErrorDescription; }
    std::uint32_t GetLastError() const { return m_dwLastError; }

    // The SQLite handle, or null when closed; for the layer's own classes.
    sqlite3* GetHandle() const { return m_pConnection->handle; }
    std::shared_ptr<Connection> GetConnection() const { return m_pConnection; }

    // The file path named by a connection string ("Data Source=" or a bare path).
    static QString ParseDataSource(const QString& connectionString);
    // The meaning of a result code: SQLite's text, or the fallback texts for other codes.
    static QString GetCodeMeaning(std::uint32_t code);
    // Formats a diagnostic block: "<title> Error\n\tCode = %08lx\n\tCode meaning = ...".
    static QString FormatDiagnostic(const char* title, std::uint32_t code, const QString& source,
                                    const QString& description);

    // Records a failure in the last error members and raises it.
    [[noreturn]] void ThrowError(std::uint32_t code, const QString& description, const QString& source);

private:
    void ApplyConnectionSettings(bool exclusive);
    void RunStatements(const QString& sql, const QVariantList* params);

    std::shared_ptr<Connection> m_pConnection;
    QString m_strConnection;
    QString m_strLastError;
    QString m_strErrorDescription;
    std::uint32_t m_dwLastError = 0;
    long m_nConnectionTimeout = 0;
    EJournalMode m_eJournalMode = JournalWal;
    int m_nTransLevel = 0;
    long long m_nRecordsAffected = 0;
};

// Maintenance helpers of a connection. caller names the calling code in the
// trace log; timeout > 0 becomes the connection time-out.
bool supIsDBAccessible(CADODatabase* db, bool probe, const char* caller, bool reopen, long timeout);
bool supReopenDB(CADODatabase* db, const char* caller, long timeout);
// Makes a new connection (handed out through out whatever happens; the caller owns it) and opens it.
bool supCreateAndOpenDB(const QString& connectionString, long timeout, CADODatabase** out);
