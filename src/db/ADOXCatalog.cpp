#include "db/ADOXCatalog.h"

#include "db/ADODatabase.h"
#include "db/ADOXTableDef.h"
#include "db/BaseEmUso.h"
#include "db/FicheirosAoLado.h"
#include "platform/PosseEscrita.h"
#include "platform/TrcLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Marks the file as one of ours ("ORVO") in the header's application id;
// writing it also gives the new file its header, so it is a database at once.
// A new file is made in WAL mode, the one-user journal; opening a file never
// switches it to WAL later.
constexpr const char* kInitFile = "PRAGMA application_id = 1330796111; PRAGMA journal_mode = WAL";

[[noreturn]] void Fail(int code, const QString& text) {
    throw CADOException(code, text);
}
} // namespace

CADOXCatalog::CADOXCatalog() = default;
CADOXCatalog::~CADOXCatalog() = default;

bool CADOXCatalog::CreateDatabase(const QString& path) {
    m_strConnection =
        QStringLiteral("Provider=Microsoft.ACE.OLEDB.16.0;Data Source=") + path + QLatin1Char(';');
    if (path.trimmed().isEmpty())
        Fail(static_cast<int>(AdoError::InvalidArgument),
             QStringLiteral("Ficheiro da base de dados não indicado."));
    const QFileInfo info(path);
    if (info.isSymLink())
        Fail(SQLITE_CANTOPEN,
             QStringLiteral("\"%1\" é uma ligação simbólica: a base de dados não foi criada.")
                 .arg(QDir::toNativeSeparators(path)));
    if (info.exists())
        Fail(SQLITE_CANTOPEN,
             QStringLiteral("A base de dados já existe: %1").arg(QDir::toNativeSeparators(path)));
    if (!info.absoluteDir().exists())
        Fail(SQLITE_CANTOPEN,
             QStringLiteral("Pasta inexistente: %1").arg(QDir::toNativeSeparators(info.absolutePath())));

    // Made here, as any new file of the folder is made (0666 less the umask, the folder's group
    // where it gives its own): SQLite would make it 0644, which no other member of a group folder
    // may write. Its "-wal" and "-shm" take the database's permissions. Nobody has it open yet, so
    // this descriptor's close releases no lock.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        Fail(SQLITE_CANTOPEN, QStringLiteral("Não foi possível criar o ficheiro da base de dados: %1")
                                  .arg(QDir::toNativeSeparators(path)));
    struct stat criada {};
    const bool identificada = ::fstat(fd, &criada) == 0;
    ::close(fd);
    m_sCriada = identificada ? path : QString();
    m_nDispositivo = static_cast<std::uint64_t>(criada.st_dev);
    m_nInode = static_cast<std::uint64_t>(criada.st_ino);
    m_sAviso.clear();
    // The files beside the name are looked at before SQLite opens the new file. A program that uses
    // them has open a database that had this name (renamed or moved since, its hold's lock file
    // still here): SQLite would delete its log, and its next saves would be lost.
    if (CBaseEmUso::LadosEmUso(path) || CPosseEscrita::Detida(path)) {
        ApagaCriada();
        Fail(SQLITE_BUSY,
             QStringLiteral("Os ficheiros ao lado de \"%1\" são de uma base de dados que tinha este "
                            "nome e que outro programa tem aberta: a base de dados não foi criada, "
                            "para não lhos tirar.")
                 .arg(QDir::toNativeSeparators(path)));
    }
    // Left by a program that ended, a log or journal is another database's: SQLite would delete it
    // beside an empty file. It is set aside.
    CFicheirosAoLado::SExame restos = CFicheirosAoLado::Examina(path);
    if (restos.veredicto != CFicheirosAoLado::SExame::EVeredicto::Nada) {
        restos.veredicto = CFicheirosAoLado::SExame::EVeredicto::Alheio;
        restos.outraBase = true;
        try {
            m_sAviso = CFicheirosAoLado::PoeDeParte(path, restos);
        } catch (const CADOException&) {
            ApagaCriada();
            throw;
        }
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kInitFile, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const CADODatabase::SErroMotor erro = CADODatabase::ErroMotor(db, rc);
        CTrcLogger::Log(2, "CADOXCatalog::CreateDatabase(): %s", erro.motor.toUtf8().constData());
        sqlite3_close_v2(db);
        ApagaCriada();
        Fail(static_cast<int>(erro.codigo),
             erro.texto + QStringLiteral(": ") + QDir::toNativeSeparators(path));
    }
    sqlite3_close_v2(db);
    return true;
}

void CADOXCatalog::ApagaCriada() {
    if (m_sCriada.isEmpty())
        return;
    const QString caminho = m_sCriada;
    m_sCriada.clear();
    struct stat estado {};
    if (::lstat(QFile::encodeName(caminho).constData(), &estado) != 0 ||
        static_cast<std::uint64_t>(estado.st_dev) != m_nDispositivo ||
        static_cast<std::uint64_t>(estado.st_ino) != m_nInode)
        return;
    // The files beside it are this file's, made by SQLite, unless a program uses them.
    if (!CBaseEmUso::LadosEmUso(caminho))
        for (const char* lado : {"-wal", "-shm", "-journal"})
            QFile::remove(caminho + QLatin1String(lado));
    QFile::remove(caminho);
}

bool CADOXCatalog::NomeOcupado(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool CADOXCatalog::Open(const QString& path, bool exclusive) {
    m_strConnection = QStringLiteral("Provider=Microsoft.ACE.OLEDB.16.0;Data Source=%1; %2")
                          .arg(path, exclusive ? QStringLiteral("Mode=Share Exclusive;") : QString());
    m_pDatabase = std::make_unique<CADODatabase>();
    m_pDatabase->Open(m_strConnection);
    return true;
}

bool CADOXCatalog::AddTable(CADOXTableDef& table) {
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        return false;
    m_pDatabase->BeginTrans();
    try {
        for (const QString& statement : table.BuildStatements())
            m_pDatabase->Execute(statement);
        m_pDatabase->CommitTrans();
    } catch (const CADOException&) {
        m_pDatabase->RollbackTrans();
        throw;
    }
    return true;
}
