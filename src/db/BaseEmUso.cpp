#include "db/BaseEmUso.h"

#include "platform/BasesAbertas.h"
#include "platform/PosseEscrita.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite's lock bytes on the database file: the pending byte, the reserved byte and the shared
// range, 512 bytes from the first gigabyte on (where no page's data is ever locked).
constexpr off_t kInicioTrincosBase = 0x40000000;
constexpr off_t kTamanhoTrincosBase = 512;
// In the "-shm" index, the locks of the write-ahead log's readers and writers and the byte every
// open connection holds shared (bytes 120 to 128).
constexpr off_t kInicioTrincosIndice = 120;
constexpr off_t kTamanhoTrincosIndice = 9;

// Whether another process holds a lock on the bytes; the descriptor only asks (F_GETLK takes
// nothing), and a file that cannot be opened tells nothing.
bool TemTrinco(const QByteArray& ficheiro, off_t inicio, off_t tamanho) {
    const int fd = ::open(ficheiro.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock trinco {};
    trinco.l_type = F_WRLCK;
    trinco.l_whence = SEEK_SET;
    trinco.l_start = inicio;
    trinco.l_len = tamanho;
    const bool preso = ::fcntl(fd, F_GETLK, &trinco) == 0 && trinco.l_type != F_UNLCK;
    ::close(fd);
    return preso;
}

// Whether a process of this machine other than this one has a descriptor of one of the files
// (device and inode): the processes whose descriptors cannot be listed are passed over.
bool DescritorNoutroProcesso(const std::vector<struct stat>& alvos) {
    DIR* processos = ::opendir("/proc");
    if (!processos)
        return false;
    const pid_t eu = ::getpid();
    bool aberto = false;
    while (!aberto) {
        const dirent* processo = ::readdir(processos);
        if (!processo)
            break;
        char* fim = nullptr;
        const long pid = std::strtol(processo->d_name, &fim, 10);
        if (pid <= 0 || *fim != '\0' || pid == eu)
            continue;
        const QByteArray pasta = QByteArrayLiteral("/proc/") + processo->d_name + QByteArrayLiteral("/fd/");
        DIR* descritores = ::opendir(pasta.constData());
        if (!descritores)
            continue;
        while (const dirent* descritor = ::readdir(descritores)) {
            struct stat estado {};
            if (descritor->d_name[0] != '.' &&
                ::stat((pasta + descritor->d_name).constData(), &estado) == 0 &&
                std::any_of(alvos.begin(), alvos.end(), [&](const struct stat& alvo) {
                    return estado.st_dev == alvo.st_dev && estado.st_ino == alvo.st_ino;
                })) {
                aberto = true;
                break;
            }
        }
        ::closedir(descritores);
    }
    ::closedir(processos);
    return aberto;
}

} // namespace

bool CBaseEmUso::Aberta(const QString& caminho) {
    if (caminho.isEmpty())
        return false;
    if (CBasesAbertas::Contem(caminho))
        return true;
    QByteArray nome = QFile::encodeName(caminho);
    struct stat estado {};
    if (::stat(nome.constData(), &estado) != 0)
        return false;
    if (CPosseEscrita::Detida(caminho))
        return true;
    // SQLite names the files beside a database after its path with every link followed.
    char real[PATH_MAX];
    if (::realpath(nome.constData(), real))
        nome = QByteArray(real);
    return TemTrinco(nome, kInicioTrincosBase, kTamanhoTrincosBase) ||
           TemTrinco(nome + "-shm", kInicioTrincosIndice, kTamanhoTrincosIndice) ||
           DescritorNoutroProcesso({estado});
}

QByteArray CBaseEmUso::NomeBase(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(QFileInfo(caminho).absoluteFilePath());
    char real[PATH_MAX];
    if (::realpath(nome.constData(), real))
        return QByteArray(real);
    const qsizetype barra = nome.lastIndexOf('/');
    if (barra >= 0 && ::realpath(barra > 0 ? nome.left(barra).constData() : "/", real))
        return QByteArray(real) + (QByteArray(real) == "/" ? "" : "/") + nome.mid(barra + 1);
    return nome;
}

bool CBaseEmUso::LadosEmUso(const QString& caminho) {
    const QByteArray base = NomeBase(caminho);
    std::vector<struct stat> lados;
    for (const char* sufixo : {"-wal", "-shm", "-journal"}) {
        const QByteArray lado = base + sufixo;
        struct stat estado {};
        if (::lstat(lado.constData(), &estado) != 0)
            continue;
        // This process's own first: nothing here opens a file one of its connections has open.
        if (CBasesAbertas::Contem(QFile::decodeName(lado)))
            return true;
        lados.push_back(estado);
    }
    if (lados.empty())
        return false;
    return TemTrinco(base + "-shm", kInicioTrincosIndice, kTamanhoTrincosIndice) ||
           DescritorNoutroProcesso(lados);
}

bool CBaseEmUso::IndiceAberto(const QString& caminho) {
    const QByteArray indice = NomeBase(caminho) + "-shm";
    if (CBasesAbertas::Contem(caminho) || CBasesAbertas::Contem(QFile::decodeName(indice)))
        return false;
    return TemTrinco(indice, kInicioTrincosIndice, kTamanhoTrincosIndice);
}
