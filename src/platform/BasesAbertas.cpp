#include "platform/BasesAbertas.h"

#include "platform/FicheiroSaida.h"
#include "platform/PosseEscrita.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The database itself, SQLite's files beside it, named after it, and the lock file of the
// program's hold (CPosseEscrita): an output written over it would take the hold away.
const char* const kSufixos[] = {"", "-wal", "-shm", "-journal", CPosseEscrita::kSufixo};

const QString kFimRecusa =
    QStringLiteral("\" é um ficheiro da base de dados aberta: não foi aberto nem alterado.");
// The name an open database had before it was renamed or moved: SQLite keeps its files beside that
// name until the file is closed, and a new file there would take them for its own.
const QString kFimRecusaNomeAntigo =
    QStringLiteral("\" é o nome que a base de dados aberta tinha antes de mudar de nome ou de pasta: os "
                   "ficheiros que a acompanham estão ao lado desse nome até o programa a fechar, e um "
                   "ficheiro com esse nome tomá-los-ia por seus. Não foi aberto nem alterado.");

std::mutex& Trinco() {
    static std::mutex trinco;
    return trinco;
}

// One entry per registration: a file opened by several connections is there as many times.
std::vector<CBasesAbertas::SFicheiro>& Abertas() {
    static std::vector<CBasesAbertas::SFicheiro> abertas;
    return abertas;
}

// One descriptor of each registered file, read only, kept while a connection has it open, so that
// the file is found (CNomeAberto) whatever is done to its name meanwhile, also when SQLite keeps no
// descriptor of it (a copy read into memory). It closes only once no connection of the process has
// the file open: its close then releases no lock of SQLite's.
struct SDescritor {
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    int fd = -1;
};
std::vector<SDescritor>& Descritores() {
    static std::vector<SDescritor> descritores;
    return descritores;
}

struct SIdentidade {
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    bool operator==(const SIdentidade&) const = default;
};

// What the file at the path is, its links followed; nothing when the path names no file.
std::optional<SIdentidade> Identifica(const QByteArray& caminho) {
    struct stat estado {};
    if (caminho.isEmpty() || ::stat(caminho.constData(), &estado) != 0)
        return std::nullopt;
    return SIdentidade{static_cast<std::uint64_t>(estado.st_dev), static_cast<std::uint64_t>(estado.st_ino)};
}

QByteArray PastaActual() {
    char pasta[PATH_MAX];
    return ::getcwd(pasta, sizeof pasta) ? QByteArray(pasta) : QByteArray();
}

QByteArray LeLigacao(const QByteArray& caminho) {
    char alvo[PATH_MAX];
    const ssize_t n = ::readlink(caminho.constData(), alvo, sizeof alvo);
    return n > 0 && static_cast<size_t>(n) < sizeof alvo ? QByteArray(alvo, static_cast<qsizetype>(n))
                                                         : QByteArray();
}

// Where a path leads once every link in it is followed: the folder (what it is) and the name in
// it, whether a file has that name or not. Nothing when no file could be made there (no such
// folder, a name that is a folder's, a loop of links).
struct SDestino {
    SIdentidade pasta;
    QByteArray nome;
};
std::optional<SDestino> Destino(QByteArray caminho) {
    if (caminho.isEmpty())
        return std::nullopt;
    if (!caminho.startsWith('/'))
        caminho = PastaActual() + '/' + caminho;
    // The kernel follows at most 40 links; a longer chain opens nothing.
    for (int saltos = 0;; ++saltos) {
        struct stat estado {};
        if (::lstat(caminho.constData(), &estado) != 0 || !S_ISLNK(estado.st_mode))
            break;
        const QByteArray alvo = LeLigacao(caminho);
        if (saltos >= 40 || alvo.isEmpty())
            return std::nullopt;
        caminho = alvo.startsWith('/') ? alvo : caminho.left(caminho.lastIndexOf('/') + 1) + alvo;
    }
    const qsizetype barra = caminho.lastIndexOf('/');
    const QByteArray nome = caminho.mid(barra + 1);
    if (nome.isEmpty() || nome == "." || nome == "..")
        return std::nullopt;
    const std::optional<SIdentidade> pasta = Identifica(barra > 0 ? caminho.left(barra) : QByteArray("/"));
    if (!pasta)
        return std::nullopt;
    return SDestino{*pasta, nome};
}

// Whether the path leads to the open file or to one beside it; the caller holds the lock.
bool Leva(const CBasesAbertas::SFicheiro& aberta, const std::optional<SIdentidade>& alvo,
          const std::optional<SDestino>& destino) {
    const std::optional<SDestino> daBase = destino ? Destino(aberta.caminho) : std::nullopt;
    for (const char* sufixo : kSufixos) {
        const QByteArray fim(sufixo);
        if (alvo) {
            const std::optional<SIdentidade> ficheiro = fim.isEmpty()
                                                            ? SIdentidade{aberta.dispositivo, aberta.inode}
                                                            : Identifica(aberta.caminho + fim);
            if (ficheiro && *ficheiro == *alvo)
                return true;
        }
        // A name not made yet is the same whatever its case on a file system that ignores it (a
        // share): such a name beside the database is never one of the user's files. A file that
        // exists is known by what it is, above: on a file system that tells the cases apart
        // "W.db" beside "w.db" is a file of its own.
        if (!alvo && daBase && destino->pasta == daBase->pasta &&
            qstricmp(destino->nome, daBase->nome + fim) == 0)
            return true;
    }
    return false;
}

// Whether the open file is one of SQLite's by what its first bytes say: a database ("SQLite
// format 3"), a write-ahead log (magic 0x377f0682 or 0x377f0683), a rollback journal, or the
// shared memory of a database in WAL mode, whose header (held twice, at bytes 0 and 48) begins
// with its version, 3007000, in the byte order of the machine that made it.
bool DescritorSqlite(int fd) {
    unsigned char inicio[52] = {};
    const ssize_t lidos = ::pread(fd, inicio, sizeof inicio, 0);
    if (lidos < 8)
        return false;
    static const unsigned char kBase[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                            'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    static const unsigned char kDiario[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const bool base = lidos >= 16 && std::memcmp(inicio, kBase, sizeof kBase) == 0;
    const bool registo =
        inicio[0] == 0x37 && inicio[1] == 0x7f && inicio[2] == 0x06 && (inicio[3] | 1) == 0x83;
    const auto versao = [&](size_t i, bool bigEndian) {
        const std::uint32_t v =
            bigEndian ? (std::uint32_t(inicio[i]) << 24 | std::uint32_t(inicio[i + 1]) << 16 |
                         std::uint32_t(inicio[i + 2]) << 8 | inicio[i + 3])
                      : (std::uint32_t(inicio[i + 3]) << 24 | std::uint32_t(inicio[i + 2]) << 16 |
                         std::uint32_t(inicio[i + 1]) << 8 | inicio[i]);
        return v == 3007000u;
    };
    const bool memoria =
        lidos >= 52 && ((versao(0, false) && versao(48, false)) || (versao(0, true) && versao(48, true)));
    return base || registo || memoria || std::memcmp(inicio, kDiario, sizeof kDiario) == 0;
}

QString Visivel(const QString& caminho) {
    return QLatin1Char('"') + QDir::toNativeSeparators(caminho) + QLatin1Char('"');
}

const char* const kFimTrabalho = ": não foi aberto nem alterado.";

// What RecusaTrabalho says of a name before anything is opened: an open database's file, a link,
// anything but a regular file. Empty when the name holds nothing or a regular file.
QString RecusaNome(const QString& caminho, const QByteArray& nome) {
    // The open database's files first, by what they are: nothing here may open one of them.
    if (CBasesAbertas::Contem(caminho))
        return CBasesAbertas::Recusa(caminho);
    struct stat estado {};
    if (nome.isEmpty() || ::lstat(nome.constData(), &estado) != 0)
        return QString();
    if (S_ISLNK(estado.st_mode))
        return Visivel(caminho) + QStringLiteral(" é uma ligação simbólica") +
               QString::fromUtf8(kFimTrabalho);
    if (!S_ISREG(estado.st_mode))
        return Visivel(caminho) + QStringLiteral(" não é um ficheiro regular") +
               QString::fromUtf8(kFimTrabalho);
    return QString();
}

// What RecusaTrabalho says of the file open on the descriptor: anything but a regular file (put
// under the name since it was looked at), a file of SQLite's.
QString RecusaDescritor(const QString& caminho, int fd) {
    struct stat estado {};
    if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode))
        return Visivel(caminho) + QStringLiteral(" não é um ficheiro regular") +
               QString::fromUtf8(kFimTrabalho);
    if (DescritorSqlite(fd))
        return Visivel(caminho) + QStringLiteral(" é um ficheiro de uma base de dados") +
               QString::fromUtf8(kFimTrabalho);
    return QString();
}

} // namespace

std::optional<CBasesAbertas::SFicheiro> CBasesAbertas::Regista(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    const std::optional<SIdentidade> identidade = Identifica(nome);
    if (!identidade)
        return std::nullopt;
    // SQLite names the files beside a database after its path with every link followed.
    char real[PATH_MAX];
    SFicheiro ficheiro{identidade->dispositivo, identidade->inode,
                       ::realpath(nome.constData(), real) ? QByteArray(real) : nome};
    std::lock_guard lock(Trinco());
    const bool primeira = std::none_of(Descritores().begin(), Descritores().end(), [&](const SDescritor& d) {
        return d.dispositivo == ficheiro.dispositivo && d.inode == ficheiro.inode;
    });
    if (primeira) {
        const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat aberto {};
        if (fd >= 0 && ::fstat(fd, &aberto) == 0 &&
            static_cast<std::uint64_t>(aberto.st_dev) == ficheiro.dispositivo &&
            static_cast<std::uint64_t>(aberto.st_ino) == ficheiro.inode)
            Descritores().push_back({ficheiro.dispositivo, ficheiro.inode, fd});
        else if (fd >= 0)
            ::close(fd); // another file put under the name meanwhile: no lock of ours on it
    }
    Abertas().push_back(ficheiro);
    return ficheiro;
}

void CBasesAbertas::Retira(const SFicheiro& ficheiro) {
    {
        std::lock_guard lock(Trinco());
        auto& abertas = Abertas();
        const auto i = std::find(abertas.begin(), abertas.end(), ficheiro);
        if (i != abertas.end())
            abertas.erase(i);
        const bool ultima = std::none_of(abertas.begin(), abertas.end(), [&](const SFicheiro& a) {
            return a.dispositivo == ficheiro.dispositivo && a.inode == ficheiro.inode;
        });
        auto& descritores = Descritores();
        const auto d = std::find_if(descritores.begin(), descritores.end(), [&](const SDescritor& e) {
            return e.dispositivo == ficheiro.dispositivo && e.inode == ficheiro.inode;
        });
        if (ultima && d != descritores.end()) {
            ::close(d->fd);
            descritores.erase(d);
        }
    }
    // The last connection gone, the descriptors the hold kept of the file may close (outside this
    // lock: the hold asks here under its own).
    if (!Registada(ficheiro.dispositivo, ficheiro.inode))
        CPosseEscrita::FicheiroFechado(ficheiro.dispositivo, ficheiro.inode);
}

bool CBasesAbertas::Registada(std::uint64_t dispositivo, std::uint64_t inode) {
    std::lock_guard lock(Trinco());
    return std::any_of(Abertas().begin(), Abertas().end(), [&](const SFicheiro& aberta) {
        return aberta.dispositivo == dispositivo && aberta.inode == inode;
    });
}

bool CBasesAbertas::Contem(const QString& caminho) {
    if (caminho.isEmpty())
        return false;
    const QByteArray nome = QFile::encodeName(caminho);
    std::lock_guard lock(Trinco());
    if (Abertas().empty())
        return false;
    const std::optional<SIdentidade> alvo = Identifica(nome);
    const std::optional<SDestino> destino = Destino(nome);
    return std::any_of(Abertas().begin(), Abertas().end(),
                       [&](const SFicheiro& aberta) { return Leva(aberta, alvo, destino); });
}

QString CBasesAbertas::RecusaTrabalho(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    QString recusa = RecusaNome(caminho, nome);
    if (!recusa.isEmpty())
        return recusa;
    // Read only, never waited for, never through a link.
    const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? RecusaNome(caminho, nome) : QString();
    recusa = RecusaDescritor(caminho, fd);
    ::close(fd);
    return recusa;
}

CBasesAbertas::STrabalho CBasesAbertas::AbreTrabalho(const QString& caminho, bool acrescenta) {
    STrabalho trabalho;
    const QByteArray nome = QFile::encodeName(caminho);
    trabalho.recusa = RecusaNome(caminho, nome);
    if (!trabalho.recusa.isEmpty())
        return trabalho;
    // Nothing is emptied yet: the file is read first, on this descriptor.
    int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        // A link, or anything but a file, put under the name since it was looked at.
        trabalho.recusa = RecusaNome(caminho, nome);
        if (trabalho.recusa.isEmpty())
            trabalho.erro = CFicheiroSaida::DescricaoErro(err);
        return trabalho;
    }
    trabalho.recusa = RecusaDescritor(caminho, fd);
    const int estado = trabalho.recusa.isEmpty() ? ::fcntl(fd, F_GETFL) : -1;
    const bool pronto = estado >= 0 &&
                        ::fcntl(fd, F_SETFL, (estado & ~O_NONBLOCK) | (acrescenta ? O_APPEND : 0)) == 0 &&
                        (acrescenta || ::ftruncate(fd, 0) == 0);
    if (!pronto) {
        const int err = errno;
        ::close(fd);
        if (trabalho.recusa.isEmpty())
            trabalho.erro = CFicheiroSaida::DescricaoErro(err);
        return trabalho;
    }
    trabalho.fd = fd;
    return trabalho;
}

CBasesAbertas::STrabalho CBasesAbertas::AbreTrabalho(QFile& ficheiro, bool acrescenta) {
    STrabalho trabalho = AbreTrabalho(ficheiro.fileName(), acrescenta);
    if (trabalho.fd >= 0 && !ficheiro.open(trabalho.fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(trabalho.fd);
        trabalho.fd = -1;
        trabalho.erro = ficheiro.errorString();
    }
    return trabalho;
}

QString CBasesAbertas::Recusa(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    bool nomeAntigo = false;
    if (!Identifica(nome)) {
        const std::optional<SDestino> destino = Destino(nome);
        std::lock_guard lock(Trinco());
        nomeAntigo = destino && std::any_of(Abertas().begin(), Abertas().end(), [&](const SFicheiro& aberta) {
                         const std::optional<SDestino> daBase = Destino(aberta.caminho);
                         return Identifica(aberta.caminho) != SIdentidade{aberta.dispositivo, aberta.inode} &&
                                daBase && daBase->pasta == destino->pasta &&
                                qstricmp(daBase->nome, destino->nome) == 0;
                     });
    }
    return QLatin1Char('"') + QDir::toNativeSeparators(caminho) +
           (nomeAntigo ? kFimRecusaNomeAntigo : kFimRecusa);
}

bool CBasesAbertas::IsRecusa(const QString& texto) {
    return texto.startsWith(QLatin1Char('"')) &&
           (texto.endsWith(kFimRecusa) || texto.endsWith(kFimRecusaNomeAntigo));
}

QString CBasesAbertas::Mensagem(const QString& inicio, const QString& erro) {
    return IsRecusa(erro) ? erro : inicio + erro;
}
