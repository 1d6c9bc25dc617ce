#include "db/VfsLeitura.h"

#include "db/ADODatabase.h"

#include <sqlite3.h>

#include <mutex>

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

} // namespace

const char* CVfsLeitura::Nome() {
    static std::once_flag registado;
    std::call_once(registado, Regista);
    return kNomeVfs;
}

QList<QByteArray> CVfsLeitura::Uris(const QString& path) {
    const QByteArray cuidadosa = QByteArrayLiteral("mode=ro&readonly_shm=1&vfs=") + Nome();
    return {CADODatabase::FileUri(path, cuidadosa.constData()),
            CADODatabase::FileUri(path, "mode=ro&immutable=1")};
}
