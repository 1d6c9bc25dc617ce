#include "db/VfsLeitura.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/BaseEmUso.h"
#include "db/FicheirosAoLado.h"
#include "db/PrazoEspera.h"
#include "platform/TrcLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kNomeVfs = "orvo-leitura";

sqlite3_vfs g_Vfs;

sqlite3_vfs* Base(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// The database file read whole into memory (the URI's "copia"): SQLite reads it as an immutable
// file, which it is, whatever happens to the file on disk afterwards.
struct SCopia {
    sqlite3_file base;
    unsigned char* dados;
    sqlite3_int64 tamanho;
};

int CopiaFecha(sqlite3_file* f) {
    std::free(reinterpret_cast<SCopia*>(f)->dados);
    return SQLITE_OK;
}
int CopiaLe(sqlite3_file* f, void* destino, int n, sqlite3_int64 inicio) {
    const SCopia& c = *reinterpret_cast<SCopia*>(f);
    const sqlite3_int64 lidos = std::clamp<sqlite3_int64>(c.tamanho - inicio, 0, n);
    if (lidos > 0)
        std::memcpy(destino, c.dados + inicio, static_cast<size_t>(lidos));
    if (lidos == n)
        return SQLITE_OK;
    std::memset(static_cast<char*>(destino) + lidos, 0, static_cast<size_t>(n - lidos));
    return SQLITE_IOERR_SHORT_READ;
}
int CopiaEscreve(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_READONLY;
}
int CopiaTrunca(sqlite3_file*, sqlite3_int64) {
    return SQLITE_READONLY;
}
int CopiaSincroniza(sqlite3_file*, int) {
    return SQLITE_OK;
}
int CopiaTamanho(sqlite3_file* f, sqlite3_int64* tamanho) {
    *tamanho = reinterpret_cast<SCopia*>(f)->tamanho;
    return SQLITE_OK;
}
int CopiaTranca(sqlite3_file*, int) {
    return SQLITE_OK;
}
int CopiaReservada(sqlite3_file*, int* reservada) {
    *reservada = 0;
    return SQLITE_OK;
}
int CopiaControlo(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}
int CopiaSector(sqlite3_file*) {
    return 4096;
}
int CopiaCaracteristicas(sqlite3_file*) {
    return SQLITE_IOCAP_IMMUTABLE;
}

sqlite3_io_methods MetodosCopia() {
    sqlite3_io_methods metodos{};
    metodos.iVersion = 1;
    metodos.xClose = CopiaFecha;
    metodos.xRead = CopiaLe;
    metodos.xWrite = CopiaEscreve;
    metodos.xTruncate = CopiaTrunca;
    metodos.xSync = CopiaSincroniza;
    metodos.xFileSize = CopiaTamanho;
    metodos.xLock = CopiaTranca;
    metodos.xUnlock = CopiaTranca;
    metodos.xCheckReservedLock = CopiaReservada;
    metodos.xFileControl = CopiaControlo;
    metodos.xSectorSize = CopiaSector;
    metodos.xDeviceCharacteristics = CopiaCaracteristicas;
    return metodos;
}
const sqlite3_io_methods kMetodosCopia = MetodosCopia();

// What a file is: whether it is there, what it is, its size and the times of its last changes.
struct SEstadoFicheiro {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t tamanho = 0;
    timespec alterado{};
    timespec mudado{};
    bool operator==(const SEstadoFicheiro& o) const {
        return existe == o.existe && dispositivo == o.dispositivo && inode == o.inode &&
               tamanho == o.tamanho && alterado.tv_sec == o.alterado.tv_sec &&
               alterado.tv_nsec == o.alterado.tv_nsec && mudado.tv_sec == o.mudado.tv_sec &&
               mudado.tv_nsec == o.mudado.tv_nsec;
    }
};
// Asked by name: nothing here opens a file of the database (the close of a descriptor of it
// would release this process's locks on it).
SEstadoFicheiro EstadoFicheiro(const QByteArray& caminho) {
    struct stat estado {};
    if (::lstat(caminho.constData(), &estado) != 0)
        return {};
    return {true, estado.st_dev, estado.st_ino, estado.st_size, estado.st_mtim, estado.st_ctim};
}

// The database file as it stands, read whole, or nothing when it changed while it was read:
// another program wrote it (its size, times or file changed), a writer of the write-ahead log
// opened it (its "-wal" or "-shm" came or changed), or a writer of the rollback journal holds it
// or left it half written. With none of those, no program wrote it meanwhile and what was read is
// its last commit. The file is read through the system's own layer of SQLite, with a reader's
// lock meanwhile (no writer of the rollback journal commits): that layer shares its descriptors
// and locks with the process's other connections to the file, and keeps them when it closes.
struct SLeituraCopia {
    int codigo = SQLITE_OK;
    unsigned char* dados = nullptr;
    sqlite3_int64 tamanho = 0;
};
SLeituraCopia LeCopia(sqlite3_vfs* base, sqlite3_filename nome) {
    const QByteArray caminho(nome);
    // A journal beside the name that belongs to no state of this file (CFicheirosAoLado) is no
    // writer's.
    const bool diarioAlheio = sqlite3_uri_boolean(nome, "alheio", 0) != 0;
    const SEstadoFicheiro antes = EstadoFicheiro(caminho);
    const SEstadoFicheiro registo = EstadoFicheiro(caminho + "-wal");
    const SEstadoFicheiro indice = EstadoFicheiro(caminho + "-shm");
    std::unique_ptr<char[]> memoria(new char[static_cast<size_t>(base->szOsFile)]());
    auto* ficheiro = reinterpret_cast<sqlite3_file*>(memoria.get());
    int saida = 0;
    SLeituraCopia copia;
    copia.codigo = base->xOpen(base, nome, ficheiro, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &saida);
    if (copia.codigo != SQLITE_OK)
        return copia;
    const sqlite3_io_methods& m = *ficheiro->pMethods;
    if (m.xLock(ficheiro, SQLITE_LOCK_SHARED) != SQLITE_OK) {
        copia.codigo = SQLITE_BUSY;
    } else {
        if (m.xFileSize(ficheiro, &copia.tamanho) != SQLITE_OK)
            copia.codigo = SQLITE_IOERR;
        if (copia.codigo == SQLITE_OK) {
            copia.dados = static_cast<unsigned char*>(
                std::malloc(static_cast<size_t>(std::max<sqlite3_int64>(copia.tamanho, 1))));
            if (!copia.dados)
                copia.codigo = SQLITE_NOMEM;
        }
        constexpr sqlite3_int64 kBloco = 1 << 20;
        for (sqlite3_int64 lido = 0; copia.codigo == SQLITE_OK && lido < copia.tamanho; lido += kBloco) {
            const int n = static_cast<int>(std::min(kBloco, copia.tamanho - lido));
            if (m.xRead(ficheiro, copia.dados + lido, n, lido) != SQLITE_OK)
                copia.codigo = SQLITE_BUSY;
        }
        if (copia.codigo == SQLITE_OK &&
            (!antes.existe || !(EstadoFicheiro(caminho) == antes) || antes.tamanho != copia.tamanho ||
             !(EstadoFicheiro(caminho + "-wal") == registo) ||
             !(EstadoFicheiro(caminho + "-shm") == indice) ||
             (!diarioAlheio && EstadoFicheiro(caminho + "-journal").tamanho > 0)))
            copia.codigo = SQLITE_BUSY;
        m.xUnlock(ficheiro, SQLITE_LOCK_NONE);
    }
    m.xClose(ficheiro);
    if (copia.codigo != SQLITE_OK) {
        std::free(copia.dados);
        copia.dados = nullptr;
    }
    return copia;
}

// A "-wal" file is opened only when it exists: without the create flag a missing one is
// SQLITE_CANTOPEN. The database of a URI that asks for its copy is read into memory (a few rounds
// while other programs write it). The other files are opened as the system's own layer opens
// them.
int Abre(sqlite3_vfs* vfs, sqlite3_filename nome, sqlite3_file* ficheiro, int flags, int* saida) {
    if ((flags & SQLITE_OPEN_MAIN_DB) && nome && sqlite3_uri_boolean(nome, "copia", 0)) {
        ficheiro->pMethods = nullptr;
        SLeituraCopia copia;
        for (int volta = 0; volta < 4; ++volta) {
            copia = LeCopia(Base(vfs), nome);
            if (copia.codigo != SQLITE_BUSY)
                break;
        }
        if (copia.codigo != SQLITE_OK)
            return copia.codigo;
        auto* c = reinterpret_cast<SCopia*>(ficheiro);
        c->dados = copia.dados;
        c->tamanho = copia.tamanho;
        c->base.pMethods = &kMetodosCopia;
        if (saida)
            *saida = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;
        return SQLITE_OK;
    }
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
    g_Vfs.szOsFile = std::max(base->szOsFile, static_cast<int>(sizeof(SCopia)));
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

std::function<void()>& AntesDeNovaTentativa() {
    static std::function<void()> accao;
    return accao;
}

} // namespace

void CVfsLeitura::SetAntesDeNovaTentativa(std::function<void()> accao) {
    AntesDeNovaTentativa() = std::move(accao);
}

const char* CVfsLeitura::Nome() {
    static std::once_flag registado;
    std::call_once(registado, Regista);
    return kNomeVfs;
}

QString CVfsLeitura::Le(const QString& path, const std::function<void(const QByteArray& uri)>& abre) {
    const CFicheirosAoLado::SExame lados = CFicheirosAoLado::Examina(path);
    if (lados.veredicto == CFicheirosAoLado::SExame::EVeredicto::Alheio) {
        CTrcLogger::Log(2, "CVfsLeitura: %s read without %s", path.toUtf8().constData(),
                        lados.ficheiro.toUtf8().constData());
        const QByteArray semLados = QByteArrayLiteral("mode=ro&immutable=1&copia=1&alheio=1&vfs=") + Nome();
        abre(CADODatabase::FileUri(path, semLados.constData()));
        return CFicheirosAoLado::Motivo(path, lados) +
               QStringLiteral(" Não foi aplicado: a base de dados foi lida sem ele, como está.");
    }
    const QByteArray cuidadosa = QByteArrayLiteral("mode=ro&readonly_shm=1&vfs=") + Nome();
    // Another program's index being made is waited for a second at most.
    CPrazoEspera espera(std::chrono::seconds(1));
    int tentativa = 0;
    for (bool assente = false;;) {
        try {
            abre(CADODatabase::FileUri(path, cuidadosa.constData()));
            return QString();
        } catch (const CADOException& e) {
            if ((e.GetError() & 0xff) == SQLITE_BUSY)
                throw;
            // Another program is making the index: it is asked again once that one has, as a lock is
            // waited for, and never settled meanwhile (the other program settles it).
            if (e.GetError() == SQLITE_READONLY_RECOVERY && CBaseEmUso::IndiceAberto(path)) {
                if (espera.Pausa(tentativa++)) {
                    if (const std::function<void()>& accao = AntesDeNovaTentativa())
                        accao();
                    continue;
                }
                throw CADOException(SQLITE_BUSY, CADODatabase::TextoErro(SQLITE_BUSY, QString()));
            }
            const SPorAssentar resto = PorAssentar(path);
            if (resto.ficheiro.isEmpty()) {
                // Only the failure of a file without the side files is read past; any other (not a
                // database, no permission) is the careful way's.
                if ((e.GetError() & 0xff) != SQLITE_CANTOPEN)
                    throw;
                break;
            }
            if (assente || !PodeEscrever(path))
                throw CADOException(resto.diario ? SQLITE_READONLY_ROLLBACK : SQLITE_READONLY_RECOVERY,
                                    Recusa(path, resto));
            Assenta(path);
            assente = true;
        }
    }
    // Nobody has the file open in WAL mode, and the careful way needs the "-wal" and "-shm" files
    // that SQLite would make beside it. The file as it stands is read whole into memory, at a
    // moment when no program writes it, and SQLite reads that copy, which cannot change: an
    // immutable read of the file itself would go on reading it while another program writes it,
    // old pages beside new ones.
    CTrcLogger::Log(2, "CVfsLeitura: %s read as it stands (a copy in memory)", path.toUtf8().constData());
    const QByteArray copia = QByteArrayLiteral("mode=ro&immutable=1&copia=1&vfs=") + Nome();
    abre(CADODatabase::FileUri(path, copia.constData()));
    return QString();
}
