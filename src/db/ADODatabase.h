#pragma once

#include "db/ADOException.h"
#include "db/PrazoEspera.h"
#include "platform/BasesAbertas.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
class CSeguidorTransaccoes;

// The connection to the school's database file, an SQLite 3 database.
//
// Connection strings: the provider form "Provider=...;Data Source=<path>;Mode=Share Exclusive;"
// is accepted as the callers build it (the provider is ignored, "Mode=Share Exclusive"
// holds the file's lock for the whole connection); a bare path works too.
// A missing file is an error: new files are made by CADOXCatalog::CreateDatabase.
//
// A text is a connection string only when it reads as key=value pairs holding
// "Data Source" or "Provider"; a text that names an existing file, or any other
// text, is a path ("/home/ana/Data Sources/Orvo.mdb" is a path).
//
// Each connection waits for other users' locks (busy timeout: the connection
// time-out in seconds, 10 s when 0), once per user operation: the statements of one
// operation (a save with the reads it makes first; CADOOperacao, or a transaction begun
// outside one) wait one time-out together, so that a save under another program's lock
// fails after one time-out, not one per statement. Open writes nothing to the file, so that a
// file the caller refuses (not a school database, another version) stays as it
// was; the file keeps its journal. New files are made in WAL mode (CADOXCatalog).
// A networked store, whose file may sit on a share where WAL cannot work, asks
// for the rollback journal (SetJournalMode) and applies it once it has checked
// the file (ApplyJournalMode); nothing ever switches a file to WAL.
// SetReadOnly opens the file without writing it or anything beside it (a report on a
// file or folder that cannot be written), in its last committed state or not at all: what a
// program that died half-way left beside it is settled first only when the user may write
// (CVfsLeitura). While it is open, the file is noted in CBasesAbertas:
// nothing else in the program opens it or the files beside it, whose close would release
// SQLite's locks; what must be read of it is read through the connection.
//
// Errors: a failure raises CADOException with SQLite's extended result code and the
// text a person reads for that code (TextoErro); SQLite's own text stays in the long
// diagnostic text of GetLastErrorString ("Connection String = ...\nCADODataBase
// Error\n\tCode = ...") and in the trace log.
//
// Values from outside are bound, never formatted into the text: Execute(sql, params)
// binds each QVariant to the positional "?" markers in order. Accepted values:
// int, qlonglong, uint, double, QString, CDateTime (stored as its day number;
// a null CDateTime as NULL), bool (1 or 0), QByteArray, and a null or invalid
// QVariant (NULL).
//
// What is saved is in the file itself: on a connection that may write, every commit is followed by
// the fold of the write-ahead log into the database file (a checkpoint that empties the log), so
// that between two saves the file alone holds every one of them, whoever else has it open; a copy,
// a rename or a move of that one file carries all of it. SQLite would leave the commits in the log,
// beside the name the file was opened by, until the last connection closes, and never fold them in
// once the file has moved. The fold waits for a reader in the middle of a read a short while of its
// own (never out of the save's time-out); what it could not fold is folded at the next commit and
// at Close, which waits longer. Where the program holds the file (CPosseEscrita), its lock file
// records the state of the file the next log starts from, and a mark while a fold is under way
// (the file may then be half written, and only the log completes it), so that a log a program
// left behind is applied only to the file and the state it belongs to (CFicheirosAoLado).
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
        // The lock wait (busy handler): its length, the open operations, whether a transaction of
        // the layer is beginning, the current operation's deadline and the waits begun so far.
        int esperaMs = 0;
        int operacoes = 0;
        bool aIniciarTransaccao = false;
        std::optional<std::chrono::steady_clock::time_point> prazo;
        int esperas = 0;
        // Who follows the connection's transactions (the store's rows held), or null. Closing the
        // connection ends its transaction and forgets him.
        CSeguidorTransaccoes* seguidor = nullptr;
        // The fold of the log into the file (AssentaRegisto) while under way: its own bound on the
        // wait for a reader, apart from the operation's deadline.
        std::optional<CPrazoEspera> assento;
        // The open file (device and inode; 0 for none) and the descriptor of it found
        // last (CNomeAberto); its name as last known (its links followed), and a new one a commit
        // found and nobody has been told yet.
        std::uint64_t dispositivo = 0;
        std::uint64_t inode = 0;
        int pista = -1;
        QString nome;
        QString nomeNovo;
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

    // Runs one statement that returns no rows; a text with more than one is refused
    // (CADOException) before anything runs.
    bool Execute(const QString& sql);
    // Runs one statement with its "?" markers bound to the values, in order.
    bool Execute(const QString& sql, const QVariantList& params);
    // Runs the program's own script of statements (the schema's DDL, fixtures), in order and in
    // one transaction level: all or nothing. Never for text that comes from outside.
    bool ExecuteScript(const QString& sql);
    // Rows changed by the last Execute.
    long long GetRecordsAffected() const { return m_nRecordsAffected; }

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // 0 outside a transaction; 1 in the outermost level; more inside nested levels.
    int GetTransactionLevel() const { return m_nTransLevel; }
    // Whether the file is inside a transaction now. False also when SQLite ended one on its own
    // (a trigger's RAISE(ROLLBACK), a full disk) while the level above still counts it: a caller
    // that goes on writing then would write outside any transaction.
    bool IsInTransaction() const;

    QString GetConnectionString() const { return m_strConnection; }
    // The path of the open file: the name it has now, whatever was done to its name since it was
    // opened (found through this process's descriptors of it); else, and for a closed connection,
    // the path of the stored connection string.
    QString GetDataSource() const;
    // Whether the open file has no name left on its disk (deleted, or moved to another disk): what
    // is written to it is lost once the program closes it. A connection that may write refuses
    // every commit then, with words that say so, and writes nothing.
    bool IsSemNome() const;
    // Who is told, once per change, that the file a connection that may write has open was renamed
    // or moved to another folder of its disk while open: called with the old and the new name after
    // the commit that found it (what was committed is in the file under its new name), once the
    // statement is over. Null: nobody.
    void SetAoMudarNome(std::function<void(const QString& antigo, const QString& novo)> aviso) {
        m_AoMudarNome = std::move(aviso);
    }

    // The lock wait in seconds (0: the default); an open connection takes it at once.
    void SetConnectionTimeout(long seconds);
    long GetConnectionTimeout() const { return m_nConnectionTimeout; }
    // One user operation begins and ends (CADOOperacao): its statements wait for another
    // program's lock one time-out in all, counted from the first wait; once it has passed, a
    // statement that meets the lock fails at once. Operations nest; the outermost counts. A
    // transaction begun outside any operation is one by itself; a statement outside both waits
    // on its own.
    void IniciaOperacao();
    void TerminaOperacao();
    // How many waits for a lock the connection began (a statement met a lock with time left).
    int GetNumEsperas() const { return m_pConnection->esperas; }
    // What a wait for a lock does between its pauses when it runs on the application's main
    // thread: the application repaints its windows. Meanwhile the waiting connection refuses
    // every statement (as a locked file does), so that nothing run from there reaches it
    // half-way through its own. Null: nothing.
    static void SetDuranteEspera(std::function<void()> accao);
    // Raises the locked-file error when the connection is waiting for a lock on this thread (a
    // statement started from what runs during the wait).
    static void VerificaLivre(sqlite3* db);
    // The journal the caller needs; applied by ApplyJournalMode.
    void SetJournalMode(EJournalMode mode) { m_eJournalMode = mode; }
    EJournalMode GetJournalMode() const { return m_eJournalMode; }
    // With JournalRollback, switches a file in WAL mode to the rollback journal; otherwise, and
    // on a read-only connection, changes nothing. Call it after the file has been checked.
    void ApplyJournalMode();
    // The journal mode of the open file, lower case ("wal", "delete", "memory", ...).
    QString GetFileJournalMode();
    // Takes effect at the next Open: read only, and nothing the owner cannot write is created
    // beside the file (CVfsLeitura): a file in WAL mode that nobody has open is read as it stands
    // on disk, copied whole into memory at a moment when nobody writes it; one that holds another
    // state beside it is settled or refused.
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    bool IsReadOnly() const { return m_bReadOnly; }
    // Whether the open file can be written at all: open, neither opened read only nor made so by
    // SQLite (a file the system lets it read only).
    bool IsWritable() const;
    // What the last Open has to tell the user, empty when nothing: a log or journal left beside the
    // name that was never applied (CFicheirosAoLado), set aside by a connection that may write, left
    // where it is by one that reads the file without it. A log that could not be set aside fails the
    // Open, with words that say which file and why.
    const QString& GetAvisoAbertura() const { return m_sAvisoAbertura; }
    // Why a write is refused on a file that cannot be written, in the words a person reads: what
    // the owner of the connection tells (SetMotivoSoLeitura, asked each time: the reason may change
    // while the file is open), else "A base de dados está aberta só para leitura.".
    QString TextoSoLeitura() const;
    void SetMotivoSoLeitura(std::function<QString()> motivo) { m_MotivoSoLeitura = std::move(motivo); }

    QString GetLastErrorString() const { return m_strLastError; }
    QString GetLastErrorDscString() const { return m_strErrorDescription; }
    std::uint32_t GetLastError() const { return m_dwLastError; }

    // The SQLite handle, or null when closed; for the layer's own classes.
    sqlite3* GetHandle() const { return m_pConnection->handle; }
    std::shared_ptr<Connection> GetConnection() const { return m_pConnection; }

    // The file: URI of a path for SQLite (opening, ATTACH), with its query ("mode=ro") when given.
    static QByteArray FileUri(const QString& path, const char* query);
    // The file path named by a connection string ("Data Source=" or a bare path).
    static QString ParseDataSource(const QString& connectionString);
    // The meaning of a result code: SQLite's text, or the fallback texts for other codes.
    static QString GetCodeMeaning(std::uint32_t code);
    // Formats a diagnostic block: "<title> Error\n\tCode = %08lx\n\tCode meaning = ...".
    static QString FormatDiagnostic(const char* title, std::uint32_t code, const QString& source,
                                    const QString& description);

    // An error of the engine: its extended result code, the text a person reads and SQLite's own
    // text, which only the diagnostic and the log keep.
    struct SErroMotor {
        std::uint32_t codigo = 0;
        QString texto;
        QString motor;
    };
    // The error the engine reports for rc on the connection (its last error when db is given).
    static SErroMotor ErroMotor(sqlite3* db, int rc);
    // The text a person reads for an engine error, chosen by its result code: a locked file, a
    // full disk, a read-only file, ... in the user's words, never SQLite's English text. A
    // trigger's refusal keeps the trigger's own words.
    static QString TextoErro(int codigo, const QString& motor);

    // Records a failure in the last error members and raises it; motor, when given, is the
    // engine's own text for the diagnostic.
    [[noreturn]] void ThrowError(std::uint32_t code, const QString& description, const QString& source,
                                 const QString& motor = QString());

private:
    // Opens the handle and proves the file is a database; false (or the exception when
    // mustSucceed) when it cannot.
    bool OpenHandle(const QByteArray& name, int flags, const QString& path, bool exclusive, bool mustSucceed);
    void ApplyConnectionSettings(bool exclusive);
    // Tells the connection's follower that a transaction level has ended.
    void Terminado(int nivel, bool mantido);
    void RunStatements(const QString& sql, const QVariantList* params, bool several);
    // Raises the connection's last engine error (rc when there is none).
    [[noreturn]] void ThrowEngineError(int rc);
    int EsperaMs() const;
    // SQLite's busy handler: whether to wait again for the lock (see IniciaOperacao).
    static int Ocupada(void* ligacao, int tentativa);
    // SQLite's write-ahead log hook, after each commit: the log folded into the file.
    static int AposCommit(void* ligacao, sqlite3* db, const char* esquema, int paginas);
    // Folds the schema's log into its file, waiting at most `limiteMs` for the readers; SQLite's
    // result.
    static int AssentaRegisto(Connection& c, sqlite3* db, const char* esquema, int limiteMs);
    // Records in the lock file of the program's hold (when it holds the file) the state of the file,
    // and whether a fold is under way.
    static void RegistaEstado(Connection& c, bool aAssentar);
    // SQLite's commit hook: refuses the commit (turned into a rollback) of a file with no name left,
    // and notes a new name of it.
    static int AntesDoCommit(void* ligacao);
    // Tells who asked (SetAoMudarNome) of a new name a commit found, once no transaction is open.
    void AvisaNomeNovo();
    // Removes the emptied files beside the name a closed file had before it moved, once nobody uses
    // them.
    static void LimpaNomeAntigo(const CBasesAbertas::SFicheiro& ficheiro);

    std::shared_ptr<Connection> m_pConnection;
    QString m_strConnection;
    QString m_strLastError;
    QString m_strErrorDescription;
    std::uint32_t m_dwLastError = 0;
    long m_nConnectionTimeout = 0;
    EJournalMode m_eJournalMode = JournalWal;
    bool m_bReadOnly = false;
    std::function<QString()> m_MotivoSoLeitura;
    std::function<void(const QString&, const QString&)> m_AoMudarNome;
    QString m_sAvisoAbertura;
    // The open file, known to the rest of the program as open (CBasesAbertas) until Close.
    std::optional<CBasesAbertas::SFicheiro> m_Ficheiro;
    int m_nTransLevel = 0;
    long long m_nRecordsAffected = 0;
};

// Maintenance helpers of a connection. caller names the calling code in the
// trace log; timeout > 0 becomes the connection time-out.
bool supIsDBAccessible(CADODatabase* db, bool probe, const char* caller, bool reopen, long timeout);
bool supReopenDB(CADODatabase* db, const char* caller, long timeout);
// Makes a new connection (handed out through out whatever happens; the caller owns it) and opens it.
bool supCreateAndOpenDB(const QString& connectionString, long timeout, CADODatabase** out);
