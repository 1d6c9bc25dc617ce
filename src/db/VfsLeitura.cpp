#include "db/VfsLeitura.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "platform/TrcLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

constexpr const char* kNomeVfs = "orvo-leitura";

sqlite3_vfs g_Vfs;

sqlite3_vfs* Base(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// A "-wal" file is opened only when it exists: without the create flag a missing one is
// SQLITE_CANTOPEN. The other files are opened as the system's own layer opens them.
int Abre(sqlite3_vfs* vfs, sqlite3_filename nome, sqlite3_file* ficheiro, int flags, int* saida) {
    if (flags & SQLITE_OPEN_WAL)
        flags &= ~SQLITE_OPEN_CREATE;
    return Base(vfs)->xOpen(Base(vfs), nome, ficheiro, flags, saida);
}

int Apaga(sqlite3_vfs* vfs, const char* nome, int sync) {
    return Base(vfs)->xDelete(Base(vfs), nome, sync);
}
int Acede(sqlite3_vfs* vfs, const char* nome, int flags, int* saida) {
    return Base(vfs)->xAccess(Base(vfs), nome, flags, saida);
}
int CaminhoCompleto(sqlite3_vfs* vfs, const char* nome, int n, char* saida) {
    return Base(vfs)->xFullPathname(Base(vfs), nome, n, saida);
}
void* DlOpen(sqlite3_vfs* vfs, const char* nome) {
    return Base(vfs)->xDlOpen(Base(vfs), nome);
}
void DlError(sqlite3_vfs* vfs, int n, char* saida) {
    Base(vfs)->xDlError(Base(vfs), n, saida);
}
void (*DlSym(sqlite3_vfs* vfs, void* h, const char* nome))(void) {
    return Base(vfs)->xDlSym(Base(vfs), h, nome);
}
void DlClose(sqlite3_vfs* vfs, void* h) {
    Base(vfs)->xDlClose(Base(vfs), h);
}
int Aleatorio(sqlite3_vfs* vfs, int n, char* saida) {
    return Base(vfs)->xRandomness(Base(vfs), n, saida);
}
int Dorme(sqlite3_vfs* vfs, int micro) {
    return Base(vfs)->xSleep(Base(vfs), micro);
}
int Agora(sqlite3_vfs* vfs, double* saida) {
    return Base(vfs)->xCurrentTime(Base(vfs), saida);
}
int UltimoErro(sqlite3_vfs* vfs, int n, char* saida) {
    return Base(vfs)->xGetLastError(Base(vfs), n, saida);
}
int Agora64(sqlite3_vfs* vfs, sqlite3_int64* saida) {
    return Base(vfs)->xCurrentTimeInt64(Base(vfs), saida);
}

void Regista() {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    if (!base)
        return;
    g_Vfs = sqlite3_vfs{};
    g_Vfs.iVersion = 2;
    g_Vfs.szOsFile = base->szOsFile;
    g_Vfs.mxPathname = base->mxPathname;
    g_Vfs.zName = kNomeVfs;
    g_Vfs.pAppData = base;
    g_Vfs.xOpen = Abre;
    g_Vfs.xDelete = Apaga;
    g_Vfs.xAccess = Acede;
    g_Vfs.xFullPathname = CaminhoCompleto;
    g_Vfs.xDlOpen = DlOpen;
    g_Vfs.xDlError = DlError;
    g_Vfs.xDlSym = DlSym;
    g_Vfs.xDlClose = DlClose;
    g_Vfs.xRandomness = Aleatorio;
    g_Vfs.xSleep = Dorme;
    g_Vfs.xCurrentTime = Agora;
    g_Vfs.xGetLastError = UltimoErro;
    g_Vfs.xCurrentTimeInt64 = Agora64;
    sqlite3_vfs_register(&g_Vfs, 0);
}

// What sits beside a database that only a write settles: the file, and whether it is a journal.
struct SPorAssentar {
    QString ficheiro;
    bool diario = false;
};

// SQLite names the files beside a database after its path with every link followed. A journal
// with content is hot when nobody holds the file (the first way found nobody); a log holds
// commits past its 32-byte header.
SPorAssentar PorAssentar(const QString& path) {
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString base = real.isEmpty() ? path : real;
    const QString diario = base + QStringLiteral("-journal");
    if (QFileInfo(diario).size() > 0)
        return {diario, true};
    const QString registo = base + QStringLiteral("-wal");
    if (QFileInfo(registo).size() > 32)
        return {registo, false};
    return {};
}

// Whether this user may write the file and make and remove files in its folder, as settling it
// needs.
bool PodeEscrever(const QString& path) {
    const QFileInfo info(path);
    return ::faccessat(AT_FDCWD, QFile::encodeName(info.absoluteFilePath()).constData(), W_OK, AT_EACCESS) ==
               0 &&
           ::faccessat(AT_FDCWD, QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK,
                       AT_EACCESS) == 0;
}

QString Recusa(const QString& path, const SPorAssentar& resto) {
    const QString base = QDir::toNativeSeparators(path);
    const QString lado = QDir::toNativeSeparators(resto.ficheiro);
    if (resto.diario)
        return QStringLiteral(
                   "A base de dados \"%1\" ficou a meio de uma gravação: o ficheiro \"%2\" guarda o "
                   "que ela tinha antes. Só quem pode escrever na base de dados e na sua pasta a pode "
                   "repor; até lá não é lida.")
            .arg(base, lado);
    return QStringLiteral(
               "A base de dados \"%1\" tem gravações no ficheiro \"%2\" que ainda não passaram "
               "para ela. Só quem pode escrever na base de dados e na sua pasta as pode juntar; até lá "
               "não é lida.")
        .arg(base, lado);
}

// One connection that may write reads the schema: SQLite rolls a hot journal back, or rebuilds the
// log's index, and its close (the last one) moves the log into the file. No wait for a lock: a
// program that holds one has the file open, and the read says so.
void Assenta(const QString& path) {
    CTrcLogger::Log(2, "CVfsLeitura: %s settled before it is read", path.toUtf8().constData());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(CADODatabase::FileUri(path, "mode=rw").constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    const CADODatabase::SErroMotor erro =
        rc == SQLITE_OK ? CADODatabase::SErroMotor{} : CADODatabase::ErroMotor(db, rc);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) {
        CTrcLogger::Log(2, "CVfsLeitura: %s: %s", path.toUtf8().constData(), erro.motor.toUtf8().constData());
        throw CADOException(static_cast<int>(erro.codigo),
                            erro.texto + QStringLiteral(": ") + QDir::toNativeSeparators(path));
    }
}

} // namespace

const char* CVfsLeitura::Nome() {
    static std::once_flag registado;
    std::call_once(registado, Regista);
    return kNomeVfs;
}

void CVfsLeitura::Le(const QString& path, const std::function<void(const QByteArray& uri)>& abre) {
    const QByteArray cuidadosa = QByteArrayLiteral("mode=ro&readonly_shm=1&vfs=") + Nome();
    for (bool assente = false;; assente = true) {
        try {
            abre(CADODatabase::FileUri(path, cuidadosa.constData()));
            return;
        } catch (const CADOException& e) {
            if ((e.GetError() & 0xff) == SQLITE_BUSY)
                throw;
            const SPorAssentar resto = PorAssentar(path);
            if (resto.ficheiro.isEmpty())
                break;
            if (assente || !PodeEscrever(path))
                throw CADOException(resto.diario ? SQLITE_READONLY_ROLLBACK : SQLITE_READONLY_RECOVERY,
                                    Recusa(path, resto));
            Assenta(path);
        }
    }
    CTrcLogger::Log(2, "CVfsLeitura: %s read as it stands (immutable)", path.toUtf8().constData());
    abre(CADODatabase::FileUri(path, "mode=ro&immutable=1"));
}
