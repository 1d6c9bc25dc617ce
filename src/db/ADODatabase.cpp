#include "db/ADODatabase.h"

#include "db/ADORecordset.h"
#include "db/BaseEmUso.h"
#include "db/FicheirosAoLado.h"
#include "db/SeguidorTransaccoes.h"
#include "db/SqliteStatement.h"
#include "db/VfsLeitura.h"
#include "platform/NomeAberto.h"
#include "platform/PosseEscrita.h"
#include "platform/TrcLogger.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a command waits for another program's lock before it says the file is in use.
constexpr int kDefaultBusySeconds = 10;
// How long the fold of the log after a commit waits for a reader in the middle of a read: a save is
// not kept waiting for long by a reader; what is left is folded at the next commit or at the close.
constexpr int kAssentoMs = 200;
// How long it waits as the connection closes: a program that ends normally leaves no save only in
// the log.
constexpr int kAssentoFechoMs = 3000;
// The mark in the lock file while a fold is under way.
constexpr const char kMarcaAssento[] = "a assentar";

// What a wait for a lock runs between its pauses (SetDuranteEspera), and the connection whose wait
// runs it on this thread.
std::function<void()>& AccaoDuranteEspera() {
    static std::function<void()> accao;
    return accao;
}
thread_local sqlite3* tl_LigacaoEmEspera = nullptr;

// The words of the commit the commit hook refused last on this thread, and its connection: the
// error SQLite then reports (SQLITE_CONSTRAINT_COMMITHOOK) is said in them.
struct SRecusaCommit {
    sqlite3* db = nullptr;
    QString texto;
};
thread_local SRecusaCommit tl_RecusaCommit;

QString VisivelBD(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

QString TextoSemNome(const QString& caminho) {
    return QStringLiteral(
               "O ficheiro da base de dados \"%1\" foi apagado, ou levado para outro disco, enquanto este "
               "programa o tinha aberto: já não tem nome neste disco, e o que se gravasse nele perdia-se "
               "quando o programa o fechasse. Nada foi gravado; as alterações continuam no ecrã. Para as "
               "guardar, abra a base de dados no sítio para onde foi levada e faça-as lá.")
        .arg(VisivelBD(caminho));
}

struct ConnectionParts {
    QString path;
    bool exclusive = false;
};

QString Unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
                              (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
        value = value.mid(1, value.size() - 2);
    return value;
}

// Splits "key=value;key=value" on the semicolons outside quotes.
QStringList SplitPairs(const QString& text) {
    QStringList parts;
    QString current;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

// A key of a connection string: words, dots and colons ("Data Source", "Jet OLEDB:Database
// Password"), never a path separator.
bool IsConnectionKey(const QString& key) {
    if (key.isEmpty())
        return false;
    for (const QChar c : key) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('.') ||
              c == QLatin1Char(':') || c == QLatin1Char('_') || c == QLatin1Char('-')))
            return false;
    }
    return true;
}

// The text is a connection string only when it reads as key=value pairs with a "Data Source" or a
// "Provider" among them; anything else, and any text that names an existing file, is a path
// (a folder may well be called "Data Sources" or "provider=x").
ConnectionParts ParseConnection(const QString& text) {
    ConnectionParts parts;
    const QString bare = Unquote(text);
    if (QFileInfo(bare).isFile()) {
        parts.path = bare;
        return parts;
    }
    bool keyed = false;
    ConnectionParts keyedParts;
    for (const QString& pair : SplitPairs(text)) {
        if (pair.trimmed().isEmpty())
            continue;
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : pair.left(eq).trimmed().toLower();
        if (!IsConnectionKey(key)) {
            parts.path = bare;
            return parts;
        }
        const QString value = Unquote(pair.mid(eq + 1));
        if (key == QLatin1String("data source")) {
            keyedParts.path = value;
            keyed = true;
        } else if (key == QLatin1String("provider")) {
            keyed = true;
        } else if (key == QLatin1String("mode")) {
            keyedParts.exclusive = value.contains(QLatin1String("exclusive"), Qt::CaseInsensitive);
        }
    }
    if (!keyed) {
        parts.path = bare;
        return parts;
    }
    return keyedParts;
}

// Whether the header of the connection's main file gives read and write versions 2 (WAL mode),
// read through the descriptor SQLite holds.
bool CabecalhoWal(sqlite3* db) {
    sqlite3_file* ficheiro = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &ficheiro) != SQLITE_OK ||
        !ficheiro || !ficheiro->pMethods)
        return false;
    unsigned char versoes[2] = {};
    return ficheiro->pMethods->xRead(ficheiro, versoes, sizeof versoes, 18) == SQLITE_OK && versoes[0] == 2 &&
           versoes[1] == 2;
}

} // namespace

CADODatabase::CADODatabase() : m_pConnection(std::make_shared<Connection>()) {}

CADODatabase::~CADODatabase() {
    Close();
}

CADODatabase::SErroMotor CADODatabase::ErroMotor(sqlite3* db, int rc) {
    SErroMotor erro;
    const int codigo = db ? sqlite3_extended_errcode(db) : rc;
    erro.codigo = static_cast<std::uint32_t>(codigo);
    erro.motor = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    erro.texto = codigo == SQLITE_CONSTRAINT_COMMITHOOK && db && tl_RecusaCommit.db == db
                     ? tl_RecusaCommit.texto
                     : TextoErro(codigo, erro.motor);
    return erro;
}

QString CADODatabase::TextoErro(int codigo, const QString& motor) {
    // Every error of the engine that reaches a person passes here, whichever command met it.
    if (codigo == SQLITE_CONSTRAINT_TRIGGER)
        return motor;
    // The rollback journal of a file renamed, moved or deleted while open (SQLite's own refusal).
    if (codigo == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("O ficheiro da base de dados mudou de nome, de pasta ou foi apagado enquanto "
                              "este programa o tinha aberto: nada foi gravado nele. Abra-o de novo pelo "
                              "nome que agora tem.");
    switch (codigo & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O ficheiro da base de dados está a ser usado por outro programa. Tente "
                              "novamente dentro de momentos.");
    case SQLITE_FULL:
        return QStringLiteral("O disco está cheio: não há espaço para gravar a base de dados.");
    case SQLITE_READONLY:
        return QStringLiteral("A base de dados está aberta só para leitura.");
    case SQLITE_PERM:
        return QStringLiteral("Sem permissão para aceder ao ficheiro da base de dados.");
    case SQLITE_AUTH:
        return QStringLiteral("A base de dados recusou o acesso aos dados.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o ficheiro da base de dados.");
    case SQLITE_IOERR:
        return QStringLiteral("Erro de leitura ou escrita no ficheiro da base de dados.");
    case SQLITE_CORRUPT:
        return QStringLiteral("O ficheiro da base de dados está danificado.");
    case SQLITE_NOTADB:
        return QStringLiteral("O ficheiro não é uma base de dados.");
    case SQLITE_NOMEM:
        return QStringLiteral("Memória insuficiente.");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return QStringLiteral("A operação foi interrompida; nada foi gravado.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Um valor é demasiado grande para a base de dados.");
    case SQLITE_SCHEMA:
        return QStringLiteral("A estrutura da base de dados mudou entretanto. Tente novamente.");
    case SQLITE_CONSTRAINT:
        switch (codigo) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            return QStringLiteral("Já existe um registo com a mesma identificação.");
        case SQLITE_CONSTRAINT_NOTNULL:
            return QStringLiteral("Falta um valor obrigatório.");
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return QStringLiteral("O registo está ligado a outros registos.");
        default:
            return QStringLiteral("Os dados não respeitam as regras da base de dados.");
        }
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return QStringLiteral("Valor de tipo inválido para a base de dados.");
    default:
        // The engine's own words stay in the trace log, with the statement.
        return QStringLiteral("Erro na base de dados (código %1). O registo do programa tem os pormenores.")
            .arg(codigo);
    }
}

void CADODatabase::SetConnectionTimeout(long seconds) {
    m_nConnectionTimeout = seconds;
    m_pConnection->esperaMs = EsperaMs();
}

void CADODatabase::IniciaOperacao() {
    Connection& c = *m_pConnection;
    // A new operation has its own time-out; one begun inside a transaction belongs to it.
    if (c.operacoes++ == 0 && m_nTransLevel == 0)
        c.prazo.reset();
}

void CADODatabase::TerminaOperacao() {
    if (m_pConnection->operacoes > 0)
        --m_pConnection->operacoes;
}

void CADODatabase::SetDuranteEspera(std::function<void()> accao) {
    AccaoDuranteEspera() = std::move(accao);
}

void CADODatabase::VerificaLivre(sqlite3* db) {
    if (db && db == tl_LigacaoEmEspera)
        throw CADOException(SQLITE_BUSY, TextoErro(SQLITE_BUSY, QString()));
}

int CADODatabase::Ocupada(void* ligacao, int tentativa) {
    using Relogio = std::chrono::steady_clock;
    Connection& c = *static_cast<Connection*>(ligacao);
    const Relogio::time_point agora = Relogio::now();
    // The fold after a commit waits on its own bound: the save's deadline is the save's.
    if (c.assento)
        return c.assento->Pausa(tentativa) ? 1 : 0;
    const bool emOperacao =
        c.operacoes > 0 || c.aIniciarTransaccao || (c.handle && sqlite3_get_autocommit(c.handle) == 0);
    // Outside an operation each statement waits on its own; inside one the first wait sets the
    // deadline of all of them.
    if (!c.prazo || (!emOperacao && tentativa == 0))
        c.prazo = agora + std::chrono::milliseconds(c.esperaMs);
    if (agora >= *c.prazo)
        return 0;
    if (tentativa == 0)
        ++c.esperas;
    std::this_thread::sleep_for(std::min(*c.prazo - agora, CPrazoEspera::Passo(tentativa)));
    // The windows repaint meanwhile (a question box just answered goes away); what runs there
    // finds this connection refusing statements, never half-way through this one.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!tl_LigacaoEmEspera && app && QThread::currentThread() == app->thread()) {
        if (const std::function<void()>& accao = AccaoDuranteEspera()) {
            tl_LigacaoEmEspera = c.handle;
            struct SRepoe {
                ~SRepoe() { tl_LigacaoEmEspera = nullptr; }
            } repoe;
            accao();
        }
    }
    return 1;
}

int CADODatabase::AposCommit(void* ligacao, sqlite3* db, const char* esquema, int /*paginas*/) {
    // The commit is done whatever the fold comes to: a fold that could not end is done again later.
    AssentaRegisto(*static_cast<Connection*>(ligacao), db, esquema, kAssentoMs);
    return SQLITE_OK;
}

int CADODatabase::AssentaRegisto(Connection& c, sqlite3* db, const char* esquema, int limiteMs) {
    // Only the main file is the program's, and known to its hold.
    const bool principal = c.dispositivo != 0 && qstrcmp(esquema, "main") == 0;
    if (principal)
        RegistaEstado(c, true);
    c.assento.emplace(std::chrono::milliseconds(limiteMs));
    int registo = 0;
    int assentes = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, esquema, SQLITE_CHECKPOINT_TRUNCATE, &registo, &assentes);
    c.assento.reset();
    // Complete or not, the file now holds a committed state: SQLite folds the log only up to where
    // every reader has read it.
    if (principal)
        RegistaEstado(c, false);
    if (rc != SQLITE_OK)
        CTrcLogger::Log(2, "CADODatabase: the log of %s not folded into the file yet (%d of %d frames): %s",
                        esquema, assentes, registo, sqlite3_errmsg(db));
    return rc;
}

void CADODatabase::RegistaEstado(Connection& c, bool aAssentar) {
    const CNomeAberto::SEstado estado = CNomeAberto::Procura(c.dispositivo, c.inode, &c.pista);
    if (!estado.aberto)
        return;
    // The state of the file the next log starts from, as its size and the time of its last change.
    QByteArray linhas = QByteArray::number(static_cast<qlonglong>(estado.tamanho)) + ' ' +
                        QByteArray::number(static_cast<qlonglong>(estado.alteradoNs)) + '\n';
    if (aAssentar)
        linhas += QByteArray(kMarcaAssento) + '\n';
    // The mark is on the disk before the fold writes the file: a crash half-way leaves it there.
    CPosseEscrita::RegistaLinhas(c.dispositivo, c.inode, linhas, aAssentar);
}

int CADODatabase::AntesDoCommit(void* ligacao) {
    Connection& c = *static_cast<Connection*>(ligacao);
    if (c.dispositivo == 0)
        return 0;
    const CNomeAberto::SEstado estado = CNomeAberto::Procura(c.dispositivo, c.inode, &c.pista);
    if (estado.semNome) {
        tl_RecusaCommit = {c.handle, TextoSemNome(c.nome)};
        return 1;
    }
    // Renamed or moved within its disk: the commit reaches the file, and the fold after it writes
    // it through the descriptor, which follows the file.
    if (!estado.caminho.isEmpty() && estado.caminho != c.nome)
        c.nomeNovo = estado.caminho;
    return 0;
}

void CADODatabase::AvisaNomeNovo() {
    Connection& c = *m_pConnection;
    if (c.nomeNovo.isEmpty() || m_nTransLevel > 0)
        return;
    const QString antigo = c.nome;
    c.nome = c.nomeNovo;
    c.nomeNovo.clear();
    CTrcLogger::Log(2, "CADODatabase: %s is now %s", qPrintable(antigo), qPrintable(c.nome));
    if (!m_AoMudarNome)
        return;
    // What runs while the one told shows it (a box repaints the windows) finds the connection
    // refusing statements, as during a wait, never half-way through the caller's operation.
    sqlite3* const anterior = tl_LigacaoEmEspera;
    tl_LigacaoEmEspera = c.handle;
    struct SRepoe {
        sqlite3* anterior;
        ~SRepoe() { tl_LigacaoEmEspera = anterior; }
    } repoe{anterior};
    m_AoMudarNome(antigo, c.nome);
}

bool CADODatabase::IsSemNome() const {
    Connection& c = *m_pConnection;
    return c.handle && c.dispositivo != 0 && CNomeAberto::Procura(c.dispositivo, c.inode, &c.pista).semNome;
}

int CADODatabase::EsperaMs() const {
    return static_cast<int>((m_nConnectionTimeout > 0 ? m_nConnectionTimeout : kDefaultBusySeconds) * 1000);
}

QByteArray CADODatabase::FileUri(const QString& path, const char* query) {
    // Every byte but the unreserved ones and the separators percent-encoded: a name holding '?',
    // '#' or '%' stays one file name.
    const QByteArray caminho = QFileInfo(path).absoluteFilePath().toUtf8().toPercentEncoding("/");
    QByteArray uri = QByteArrayLiteral("file:") + caminho;
    if (query && *query)
        uri += '?' + QByteArray(query);
    return uri;
}

QString CADODatabase::ParseDataSource(const QString& connectionString) {
    return ParseConnection(connectionString).path;
}

QString CADODatabase::GetDataSource() const {
    const std::optional<CBasesAbertas::SFicheiro>& f = m_Ficheiro;
    if (m_pConnection->handle && f) {
        const CNomeAberto::SEstado estado =
            CNomeAberto::Procura(f->dispositivo, f->inode, &m_pConnection->pista);
        // Under the name it was opened by, the caller's own form of the path.
        if (!estado.caminho.isEmpty() && estado.caminho != QFile::decodeName(f->caminho))
            return estado.caminho;
    }
    return ParseDataSource(m_strConnection);
}

QString CADODatabase::GetCodeMeaning(std::uint32_t code) {
    switch (code) {
    case AdoError::NoConnection:
        return QStringLiteral("Ligação inexistente");
    case AdoError::ItemNotFound:
        return QStringLiteral("Item inexistente na colecção");
    case AdoError::NoCurrentRecord:
        return QStringLiteral("Não há registo actual");
    case AdoError::ObjectClosed:
        return QStringLiteral("Operação não permitida com o objecto fechado");
    case AdoError::InvalidArgument:
        return QStringLiteral("Argumento inválido");
    default:
        break;
    }
    if (code <= 0xFFFFu) {
        const char* text = sqlite3_errstr(static_cast<int>(code));
        if (text && qstrcmp(text, "unknown error") != 0)
            return QString::fromUtf8(text);
    }
    if (code > 0x80040200u && code <= 0x8004FFFFu)
        return QStringLiteral("IDispatch error #%1").arg(code - 0x80040200u);
    return QStringLiteral("Unknown error 0x%1").arg(QString::number(code, 16).toUpper());
}

QString CADODatabase::FormatDiagnostic(const char* title, std::uint32_t code, const QString& source,
                                       const QString& description) {
    return QStringLiteral("%1 Error\n\tCode = %2\n\tCode meaning = %3\n\tSource = %4\n\tDescription = %5\n")
        .arg(QLatin1String(title))
        .arg(code, 8, 16, QLatin1Char('0'))
        .arg(GetCodeMeaning(code), source, description);
}

void CADODatabase::ThrowError(std::uint32_t code, const QString& description, const QString& source,
                              const QString& motor) {
    m_dwLastError = code;
    m_strErrorDescription = description;
    m_strLastError = QStringLiteral("Connection String = ") + m_strConnection + QLatin1Char('\n') +
                     FormatDiagnostic("CADODataBase", code, source, motor.isEmpty() ? description : motor);
    CTrcLogger::Log(2, "CADODatabase: %s", m_strLastError.toUtf8().constData());
    throw CADOException(static_cast<int>(code), description);
}

void CADODatabase::ThrowEngineError(int rc) {
    SErroMotor erro = ErroMotor(GetHandle(), rc);
    if (erro.codigo == SQLITE_READONLY_DBMOVED && IsSemNome())
        erro.texto = TextoSemNome(m_pConnection->nome);
    else if (erro.codigo == SQLITE_READONLY_DBMOVED && m_Ficheiro)
        erro.texto =
            QStringLiteral(
                "O ficheiro da base de dados \"%1\" mudou de nome ou de pasta enquanto este programa o "
                "tinha aberto: agora é \"%2\". Com vários utilizadores, este programa não grava nele "
                "até o abrir de novo por esse nome. Nada foi gravado; as alterações continuam no "
                "ecrã.")
                .arg(VisivelBD(QFile::decodeName(m_Ficheiro->caminho)), VisivelBD(GetDataSource()));
    else if ((erro.codigo & 0xff) == SQLITE_READONLY)
        erro.texto = TextoSoLeitura();
    ThrowError(erro.codigo, erro.texto, QStringLiteral("SQLite"), erro.motor);
}

bool CADODatabase::IsOpen() const {
    return m_pConnection->handle != nullptr;
}

bool CADODatabase::IsWritable() const {
    return m_pConnection->handle && !m_bReadOnly && sqlite3_db_readonly(m_pConnection->handle, "main") == 0;
}

QString CADODatabase::TextoSoLeitura() const {
    const QString motivo = m_MotivoSoLeitura ? m_MotivoSoLeitura() : QString();
    return motivo.isEmpty() ? TextoErro(SQLITE_READONLY, QString()) : motivo;
}

bool CADODatabase::IsInTransaction() const {
    return m_pConnection->handle && sqlite3_get_autocommit(m_pConnection->handle) == 0;
}

bool CADODatabase::Open(const QString& connectionString, const QString& /*user*/,
                        const QString& /*password*/) {
    if (IsOpen())
        Close();
    if (!connectionString.isEmpty())
        m_strConnection = connectionString;
    const ConnectionParts parts = ParseConnection(m_strConnection);
    if (parts.path.isEmpty())
        ThrowError(AdoError::InvalidArgument,
                   QStringLiteral("Ficheiro da base de dados não indicado na ligação."), QString());

    const bool memory = parts.path == QLatin1String(":memory:");
    m_sAvisoAbertura.clear();
    if (m_bReadOnly && !memory) {
        // Read in its last committed state without creating a file beside the database that its
        // owner cannot write (CVfsLeitura): the other users' "-wal" and "-shm" files when they have
        // it open, else the file as it stands once nothing beside it holds another state.
        m_sAvisoAbertura = CVfsLeitura::Le(parts.path, [&](const QByteArray& uri) {
            OpenHandle(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, parts.path, parts.exclusive, true);
        });
        return true;
    }
    // URI file names stay enabled on the connection, so that ATTACH can name a file read-only.
    if (memory) {
        OpenHandle(parts.path.toUtf8(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                   parts.path, parts.exclusive, true);
        return true;
    }
    // A log or journal a program left beside the name is applied only to the file it belongs to:
    // another one is set aside before SQLite opens the file.
    QString aviso;
    const CFicheirosAoLado::SExame lados = CFicheirosAoLado::Examina(parts.path);
    if (lados.veredicto == CFicheirosAoLado::SExame::EVeredicto::Alheio) {
        try {
            aviso = CFicheirosAoLado::PoeDeParte(parts.path, lados);
        } catch (const CADOException& e) {
            ThrowError(static_cast<std::uint32_t>(e.GetError()), e.GetErrorMessage(), QString());
        }
    }
    OpenHandle(FileUri(parts.path, "mode=rw"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, parts.path,
               parts.exclusive, true);
    m_sAvisoAbertura = aviso;
    return true;
}

bool CADODatabase::OpenHandle(const QByteArray& name, int flags, const QString& path, bool exclusive,
                              bool mustSucceed) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const SErroMotor erro = ErroMotor(handle, rc);
        sqlite3_close_v2(handle);
        if (!mustSucceed)
            return false;
        ThrowError(erro.codigo, erro.texto + QStringLiteral(": ") + path, QStringLiteral("SQLite"),
                   erro.motor + QStringLiteral(": ") + path);
    }
    sqlite3_extended_result_codes(handle, 1);
    m_pConnection->esperaMs = EsperaMs();
    sqlite3_busy_handler(handle, &CADODatabase::Ocupada, m_pConnection.get());
    // What a connection that may write commits is folded into the file at once.
    if ((flags & SQLITE_OPEN_READWRITE) != 0) {
        sqlite3_wal_hook(handle, &CADODatabase::AposCommit, m_pConnection.get());
        sqlite3_commit_hook(handle, &CADODatabase::AntesDoCommit, m_pConnection.get());
    }
    m_pConnection->handle = handle;
    m_nTransLevel = 0;
    try {
        ApplyConnectionSettings(exclusive);
    } catch (const CADOException&) {
        sqlite3_close_v2(handle);
        m_pConnection->handle = nullptr;
        if (mustSucceed)
            throw;
        return false;
    }
    if (path != QLatin1String(":memory:"))
        m_Ficheiro = CBasesAbertas::Regista(path);
    if (m_Ficheiro) {
        m_pConnection->dispositivo = m_Ficheiro->dispositivo;
        m_pConnection->inode = m_Ficheiro->inode;
        m_pConnection->nome = QFile::decodeName(m_Ficheiro->caminho);
        m_pConnection->nomeNovo.clear();
        // Whatever log sits beside the file now continues from the file as it stands.
        if ((flags & SQLITE_OPEN_READWRITE) != 0)
            RegistaEstado(*m_pConnection, false);
    }
    return true;
}

void CADODatabase::ApplyConnectionSettings(bool exclusive) {
    if (exclusive)
        RunStatements(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), nullptr, false);
    // Reading the schema proves the file is a database (SQLite opens lazily). Nothing is written:
    // a file the caller then refuses stays as it was.
    RunStatements(QStringLiteral("SELECT count(*) FROM sqlite_master"), nullptr, false);
}

QString CADODatabase::GetFileJournalMode() {
    CSqliteStatement stmt(GetHandle());
    int rc = stmt.Prepare(QByteArray("PRAGMA journal_mode"), 0, nullptr);
    if (rc == SQLITE_OK)
        rc = stmt.Step();
    if (rc != SQLITE_ROW)
        ThrowEngineError(rc);
    const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Handle(), 0));
    const QString modo = QString::fromLatin1(mode ? mode : "").toLower();
    // A read-only connection may read a file in WAL mode as it stands, as if it had the rollback
    // journal: the file's header (read and write versions 2) says what the file is. It is read
    // through the connection's own descriptor: another one's close would release its locks.
    if (m_bReadOnly && modo != QLatin1String("wal") && CabecalhoWal(GetHandle()))
        return QStringLiteral("wal");
    return modo;
}

void CADODatabase::ApplyJournalMode() {
    if (!IsOpen() || m_bReadOnly || m_eJournalMode != JournalRollback)
        return;
    if (GetFileJournalMode() != QLatin1String("wal"))
        return;
    // Others holding the file open keep it in WAL: every user then shares the mode it has.
    CSqliteStatement stmt(GetHandle());
    int rc = stmt.Prepare(QByteArray("PRAGMA journal_mode=delete"), 0, nullptr);
    if (rc == SQLITE_OK)
        rc = stmt.Step();
    const char* mode =
        rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt.Handle(), 0)) : nullptr;
    if (!mode || qstricmp(mode, "delete") != 0)
        CTrcLogger::Log(2, "CADODatabase::ApplyJournalMode(): WAL kept: %s",
                        mode ? mode : sqlite3_errmsg(GetHandle()));
}

void CADODatabase::Close() {
    sqlite3* handle = m_pConnection->handle;
    if (!handle)
        return;
    if (m_nTransLevel > 0 && !sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    if (m_nTransLevel > 0)
        Terminado(1, false);
    m_nTransLevel = 0;
    m_pConnection->seguidor = nullptr;
    // Beside a reader that stays, SQLite's own close folds nothing in: the last saves would stay in
    // the log, which a file moved meanwhile never gets. (Nothing to fold in a file with the rollback
    // journal.)
    const bool escrita = IsWritable();
    if (escrita)
        AssentaRegisto(*m_pConnection, handle, "main", kAssentoFechoMs);
    sqlite3_close_v2(handle);
    m_pConnection->handle = nullptr;
    m_pConnection->dispositivo = 0;
    m_pConnection->inode = 0;
    m_pConnection->pista = -1;
    m_pConnection->nome.clear();
    m_pConnection->nomeNovo.clear();
    const std::optional<CBasesAbertas::SFicheiro> ficheiro = std::move(m_Ficheiro);
    m_Ficheiro.reset();
    if (!ficheiro)
        return;
    CBasesAbertas::Retira(*ficheiro);
    if (escrita)
        LimpaNomeAntigo(*ficheiro);
}

void CADODatabase::LimpaNomeAntigo(const CBasesAbertas::SFicheiro& ficheiro) {
    // SQLite leaves the files it kept beside a database that has moved since it was opened, as it
    // neither folds the log in nor deletes them then. Emptied by the fold, nobody's once the last
    // connection of the process is gone, they go.
    struct stat estado {};
    const bool noNome = ::stat(ficheiro.caminho.constData(), &estado) == 0 &&
                        static_cast<std::uint64_t>(estado.st_dev) == ficheiro.dispositivo &&
                        static_cast<std::uint64_t>(estado.st_ino) == ficheiro.inode;
    const QByteArray registo = ficheiro.caminho + "-wal";
    struct stat lado {};
    if (noNome || CBasesAbertas::Registada(ficheiro.dispositivo, ficheiro.inode) ||
        ::lstat(registo.constData(), &lado) != 0 || !S_ISREG(lado.st_mode) || lado.st_size != 0 ||
        CBaseEmUso::LadosEmUso(QFile::decodeName(ficheiro.caminho)))
        return;
    ::unlink(registo.constData());
    ::unlink((ficheiro.caminho + "-shm").constData());
}

bool CADODatabase::Execute(const QString& sql) {
    RunStatements(sql, nullptr, false);
    return true;
}

bool CADODatabase::Execute(const QString& sql, const QVariantList& params) {
    RunStatements(sql, &params, false);
    return true;
}

bool CADODatabase::ExecuteScript(const QString& sql) {
    BeginTrans();
    try {
        RunStatements(sql, nullptr, true);
        CommitTrans();
    } catch (const CADOException&) {
        RollbackTrans();
        throw;
    }
    return true;
}

void CADODatabase::RunStatements(const QString& sql, const QVariantList* params, bool several) {
    sqlite3* db = GetHandle();
    if (!db)
        ThrowError(AdoError::NoConnection, QStringLiteral("A base de dados não está aberta."), QString());
    VerificaLivre(db);
    const QByteArray utf8 = sql.toUtf8();
    if (CSqliteStatement::IsBlank(utf8, 0))
        ThrowError(AdoError::InvalidArgument, QStringLiteral("Instrução SQL vazia."), QString());

    m_nRecordsAffected = 0;
    int offset = 0;
    bool first = true;
    while (!CSqliteStatement::IsBlank(utf8, offset)) {
        CSqliteStatement stmt(db);
        int next = 0;
        int rc = stmt.Prepare(utf8, offset, &next);
        if (rc != SQLITE_OK)
            ThrowEngineError(rc);
        if (stmt.IsEmpty())
            break;
        // One statement per call: a text that holds more is refused before anything runs, so that
        // nothing can ride along behind a statement and a failure never leaves half of it done.
        if (first && !several && !CSqliteStatement::IsBlank(utf8, next))
            ThrowError(AdoError::InvalidArgument,
                       QStringLiteral("Só é permitida uma instrução SQL de cada vez."), QString());
        if (params) {
            QString bindError;
            rc = stmt.BindAll(*params, bindError);
            if (rc != SQLITE_OK)
                ThrowError(static_cast<std::uint32_t>(rc),
                           bindError.isEmpty() ? TextoErro(rc, QString()) : bindError, QString());
        }
        long long afectados = 0;
        rc = stmt.Run(afectados);
        if (rc != SQLITE_DONE)
            ThrowEngineError(rc);
        m_nRecordsAffected += afectados;
        first = false;
        offset = next;
    }
    AvisaNomeNovo();
}

void CADODatabase::BeginTrans() {
    if (m_nTransLevel == 0) {
        // A transaction outside any operation is one by itself, from its BEGIN's wait on.
        Connection& c = *m_pConnection;
        if (c.operacoes == 0)
            c.prazo.reset();
        c.aIniciarTransaccao = true;
        try {
            RunStatements(QStringLiteral("BEGIN IMMEDIATE"), nullptr, false);
        } catch (...) {
            c.aIniciarTransaccao = false;
            throw;
        }
        c.aIniciarTransaccao = false;
    } else {
        // The engine may have rolled the whole transaction back (disk full, I/O error): a savepoint
        // now would open a transaction of its own and commit its part alone.
        sqlite3* db = GetHandle();
        if (db && sqlite3_get_autocommit(db))
            ThrowError(AdoError::InvalidArgument,
                       QStringLiteral(
                           "A transacção foi anulada pela base de dados; as alterações não foram gravadas."),
                       QString());
        RunStatements(QStringLiteral("SAVEPOINT orvo_%1").arg(m_nTransLevel), nullptr, false);
    }
    ++m_nTransLevel;
    if (CSeguidorTransaccoes* seguidor = m_pConnection->seguidor)
        seguidor->NivelIniciado(m_nTransLevel);
}

void CADODatabase::CommitTrans() {
    if (m_nTransLevel == 0)
        ThrowError(AdoError::InvalidArgument, QStringLiteral("Não há transacção activa."), QString());
    sqlite3* db = GetHandle();
    if (db && sqlite3_get_autocommit(db)) {
        // The engine already rolled the whole transaction back (disk full, I/O error).
        m_nTransLevel = 0;
        Terminado(1, false);
        ThrowError(
            AdoError::InvalidArgument,
            QStringLiteral("A transacção foi anulada pela base de dados; as alterações não foram gravadas."),
            QString());
    }
    if (m_nTransLevel == 1) {
        if (CSeguidorTransaccoes* seguidor = m_pConnection->seguidor)
            seguidor->AntesDoCommit(this);
        RunStatements(QStringLiteral("COMMIT"), nullptr, false);
    } else {
        RunStatements(QStringLiteral("RELEASE orvo_%1").arg(m_nTransLevel - 1), nullptr, false);
    }
    Terminado(m_nTransLevel--, true);
    AvisaNomeNovo();
}

void CADODatabase::RollbackTrans() {
    if (m_nTransLevel == 0)
        return;
    const int level = m_nTransLevel--;
    // Whatever the statements below meet, nothing of this level is kept.
    Terminado(level, false);
    sqlite3* db = GetHandle();
    if (!db || sqlite3_get_autocommit(db)) {
        if (level == 1 || !db)
            m_nTransLevel = 0;
        return;
    }
    if (level == 1)
        RunStatements(QStringLiteral("ROLLBACK"), nullptr, false);
    else
        RunStatements(QStringLiteral("ROLLBACK TO orvo_%1; RELEASE orvo_%1").arg(level - 1), nullptr, true);
}

void CADODatabase::Terminado(int nivel, bool mantido) {
    if (CSeguidorTransaccoes* seguidor = m_pConnection->seguidor)
        seguidor->NivelTerminado(nivel, mantido);
}

namespace {
QString CallerName(const char* caller) {
    return caller ? QString::fromUtf8(caller) : QString();
}

bool ProbeSelectOne(CADODatabase* db) {
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT 1"), CADORecordset::openUnknown);
    rs.Close();
    return true;
}
} // namespace

bool supIsDBAccessible(CADODatabase* db, bool probe, const char* caller, bool reopen, long timeout) {
    if (db && db->IsOpen()) {
        if (!probe)
            return true;
        try {
            return ProbeSelectOne(db);
        } catch (const CADOException&) {
            if (reopen)
                return supReopenDB(db, caller, timeout);
            db->Close();
            return false;
        }
    }
    if (db && reopen)
        return supReopenDB(db, caller, timeout);
    CTrcLogger::Log(2, "supIsDBAccessible(%s): Database not accessible.",
                    CallerName(caller).toUtf8().constData());
    return false;
}

bool supReopenDB(CADODatabase* db, const char* caller, long timeout) {
    if (!db)
        return false;
    try {
        const QString connection = db->GetConnectionString();
        db->Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (timeout > 0)
            db->SetConnectionTimeout(timeout);
        db->Open(connection);
        ProbeSelectOne(db);
        CTrcLogger::Log(2, "supReopenDB(%s): Database had a connection issue but is reopened.",
                        CallerName(caller).toUtf8().constData());
        return true;
    } catch (const CADOException&) {
        db->Close();
        return false;
    }
}

bool supCreateAndOpenDB(const QString& connectionString, long timeout, CADODatabase** out) {
    if (!out)
        return false;
    auto* db = new CADODatabase();
    *out = db;
    if (timeout > 0)
        db->SetConnectionTimeout(timeout);
    if (connectionString.size() > 4) {
        try {
            db->Open(connectionString);
            return true;
        } catch (const CADOException& e) {
            CTrcLogger::Log(2, ">>> Error opening database: %s", e.GetErrorMessage().toUtf8().constData());
            return false;
        }
    }
    CTrcLogger::Log(2, "## NO database defined. System needs to be properly configured.");
    return false;
}
