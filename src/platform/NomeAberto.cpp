/*
 * Tells the present size, change time and name of a file from a descriptor this process already
 * has on it. Procura tries the caller's hint, scans /proc/self/fd when that fails, and asks for
 * the name last. The stat that identified the descriptor also supplies the reported numbers, so
 * they belong to one moment.
 */
#include "platform/NomeAberto.h"

#include <QByteArray>
#include <QFile>

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Entrada(int fd) {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

// Whether the descriptor is one of the file's: its entry's stat follows it to the file it has open.
bool DoFicheiro(int fd, std::uint64_t dispositivo, std::uint64_t inode, struct stat& estado) {
    return fd >= 0 && ::stat(Entrada(fd).constData(), &estado) == 0 &&
           static_cast<std::uint64_t>(estado.st_dev) == dispositivo &&
           static_cast<std::uint64_t>(estado.st_ino) == inode;
}

int ProcuraDescritor(std::uint64_t dispositivo, std::uint64_t inode, struct stat& estado) {
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta)
        return -1;
    int encontrado = -1;
    while (const dirent* entrada = ::readdir(pasta)) {
        char* fim = nullptr;
        const long fd = std::strtol(entrada->d_name, &fim, 10);
        // "." and ".." fail the number test. The scan's own descriptor is skipped because closedir
        // ends it.
        if (fim != entrada->d_name && *fim == '\0' && fd != ::dirfd(pasta) &&
            DoFicheiro(static_cast<int>(fd), dispositivo, inode, estado)) {
            encontrado = static_cast<int>(fd);
            break;
        }
    }
    ::closedir(pasta);
    return encontrado;
}

// The name the descriptor leads to, when that name still leads to the file: the system adds
// " (deleted)" to a name that went.
QString NomeDoDescritor(int fd, std::uint64_t dispositivo, std::uint64_t inode) {
    char alvo[PATH_MAX];
    const ssize_t n = ::readlink(Entrada(fd).constData(), alvo, sizeof alvo);
    // readlink neither terminates the text nor reports a cut, so a result that fills the buffer
    // counts as truncated.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof alvo || alvo[0] != '/')
        return QString();
    const QByteArray nome(alvo, static_cast<qsizetype>(n));
    struct stat estado {};
    // Another file may have taken the old name since; its inode differs, and no name is given.
    if (::stat(nome.constData(), &estado) != 0 || static_cast<std::uint64_t>(estado.st_dev) != dispositivo ||
        static_cast<std::uint64_t>(estado.st_ino) != inode)
        return QString();
    return QFile::decodeName(nome);
}

} // namespace

CNomeAberto::SEstado CNomeAberto::Procura(std::uint64_t dispositivo, std::uint64_t inode, int* pista) {
    SEstado r;
    struct stat estado {};
    int fd = pista ? *pista : -1;
    // The hint's number may since have been closed or reused for another file, so it is checked
    // against device and inode each time.
    if (!DoFicheiro(fd, dispositivo, inode, estado))
        fd = ProcuraDescritor(dispositivo, inode, estado);
    if (pista)
        *pista = fd;
    if (fd < 0)
        return r;
    r.aberto = true;
    r.semNome = estado.st_nlink == 0;
    r.tamanho = static_cast<std::int64_t>(estado.st_size);
    // Widened before multiplying: 2 s and 5 ns give 2000000005.
    r.alteradoNs = static_cast<std::int64_t>(estado.st_mtim.tv_sec) * 1000000000 + estado.st_mtim.tv_nsec;
    if (!r.semNome)
        r.caminho = NomeDoDescritor(fd, dispositivo, inode);
    return r;
}
