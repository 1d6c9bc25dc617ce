#include "platform/PosseEscrita.h"

#include "platform/TrcLogger.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

// One hold of this process: the database's path with its links followed, the lock file's
// descriptor, and how many opens share it.
struct SPosse {
    QByteArray base;
    int fd = -1;
    int usos = 0;
    // Held on a file system that may lose the lock: every open of it says so.
    QString motivo;
};

std::mutex& TrincoListaPosses() {
    static std::mutex trinco;
    return trinco;
}

std::vector<SPosse>& ListaPosses() {
    static std::vector<SPosse> posses;
    return posses;
}

// A child made by fork shares the parent's lock descriptions: it holds nothing of its own, and its
// copies of the descriptors go (closing them releases nothing the parent holds).
void AntesDoFork() {
    TrincoListaPosses().lock();
}
void DepoisDoForkNoPai() {
    TrincoListaPosses().unlock();
}
void DepoisDoForkNoFilho() {
    for (const SPosse& posse : ListaPosses())
        ::close(posse.fd);
    ListaPosses().clear();
    TrincoListaPosses().unlock();
}

SPosse* ProcuraPosse(const QByteArray& base) {
    auto& posses = ListaPosses();
    const auto i =
        std::find_if(posses.begin(), posses.end(), [&](const SPosse& p) { return p.base == base; });
    return i == posses.end() ? nullptr : &*i;
}

// The database's path with its links followed, as SQLite names the files beside it.
QByteArray BasePosse(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    char real[PATH_MAX];
    return ::realpath(nome.constData(), real) ? QByteArray(real) : QByteArray();
}

QByteArray FicheiroTrinco(const QByteArray& base) {
    return base + CPosseEscrita::kSufixo;
}

QString VisivelPosse(const QByteArray& caminho) {
    return QDir::toNativeSeparators(QFile::decodeName(caminho));
}

// The file systems whose locks another machine may not see, or that may lose one (the server
// restarted, the connection dropped): NFS, SMB and CIFS, FUSE (sshfs and the like), 9P, Ceph,
// AFS, Coda, OCFS2, GFS2, Lustre, NCP.
bool PodePerderTrincos(int fd) {
    struct statfs sistema {};
    if (::fstatfs(fd, &sistema) != 0)
        return true;
    static const unsigned long kRede[] = {0x6969,     0x517b,     0xff534d42, 0xfe534d42, 0x65735546,
                                          0x01021997, 0x00c36400, 0x5346414f, 0x73757245, 0x7461636f,
                                          0x01161970, 0x0bd00bd0, 0x564c};
    const auto tipo = static_cast<unsigned long>(sistema.f_type);
    return std::find(std::begin(kRede), std::end(kRede), tipo) != std::end(kRede);
}

// The lock's request over the whole file.
struct flock PedidoTrinco(short tipo) {
    struct flock trinco {};
    trinco.l_type = tipo;
    trinco.l_whence = SEEK_SET;
    trinco.l_start = 0;
    trinco.l_len = 0;
    trinco.l_pid = 0;
    return trinco;
}

// Whether a lock of another open file description stands on the file: false also when that
// cannot be asked.
bool TrancadoPorOutro(int fd) {
    struct flock trinco = PedidoTrinco(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &trinco) == 0 && trinco.l_type != F_UNLCK;
}

// Whether the name still leads to the file open at fd: a holder that let go removed it.
bool MesmoFicheiroTrinco(int fd, const QByteArray& ficheiro) {
    struct stat aberto {};
    struct stat nome {};
    return ::fstat(fd, &aberto) == 0 && ::lstat(ficheiro.constData(), &nome) == 0 &&
           aberto.st_dev == nome.st_dev && aberto.st_ino == nome.st_ino;
}

QString UtilizadorActual() {
    std::vector<char> memoria(16384);
    struct passwd registo {};
    struct passwd* encontrado = nullptr;
    if (::getpwuid_r(::geteuid(), &registo, memoria.data(), memoria.size(), &encontrado) == 0 && encontrado &&
        encontrado->pw_name)
        return QString::fromLocal8Bit(encontrado->pw_name);
    const char* nome = std::getenv("USER");
    return nome ? QString::fromLocal8Bit(nome) : QString();
}

QString ComputadorActual() {
    char nome[HOST_NAME_MAX + 1] = {};
    return ::gethostname(nome, sizeof nome - 1) == 0 ? QString::fromLocal8Bit(nome) : QString();
}

// The holder's user and computer, one a line.
void EscreveDono(int fd) {
    const QByteArray texto =
        (UtilizadorActual() + QLatin1Char('\n') + ComputadorActual() + QLatin1Char('\n')).toUtf8();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, texto.constData(), static_cast<size_t>(texto.size()), 0) < 0)
        CTrcLogger::Log(2, "CPosseEscrita: the holder's name not written: errno %d", errno);
}

// One line of what the holder wrote, as a name to show: no control characters, a bounded length.
QString LinhaDonoPosse(const QByteArray& linha) {
    QString texto = QString::fromUtf8(linha);
    texto.removeIf(
        [](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    return texto.trimmed().left(64);
}

// What the holder wrote: its user and computer, empty where it wrote nothing yet.
void LeDono(int fd, QString& utilizador, QString& computador) {
    char texto[512];
    const ssize_t n = ::pread(fd, texto, sizeof texto, 0);
    const QList<QByteArray> linhas =
        QByteArray(texto, static_cast<qsizetype>(std::max<ssize_t>(n, 0))).split('\n');
    utilizador = LinhaDonoPosse(linhas.value(0));
    computador = LinhaDonoPosse(linhas.value(1));
}

} // namespace

CPosseEscrita::CPosseEscrita(const QString& caminho) : m_sCaminho(caminho) {
    const QByteArray base = BasePosse(caminho);
    if (base.isEmpty()) {
        m_sMotivo = QStringLiteral("o caminho do ficheiro não pôde ser lido");
        return;
    }
    const QByteArray ficheiro = FicheiroTrinco(base);
    static std::once_flag atFork;
    std::call_once(atFork, [] { ::pthread_atfork(AntesDoFork, DepoisDoForkNoPai, DepoisDoForkNoFilho); });
    std::lock_guard lock(TrincoListaPosses());
    if (SPosse* posse = ProcuraPosse(base)) {
        ++posse->usos;
        m_Base = base;
        m_sMotivo = posse->motivo;
        m_eEstado = m_sMotivo.isEmpty() ? EEstado::Tomada : EEstado::Incerta;
        return;
    }
    // A few rounds: each one that ends in a file removed meanwhile by its holder begins again.
    for (int volta = 0; volta < 8; ++volta) {
        bool criado = true;
        int fd = ::open(ficheiro.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                        0600);
        if (fd < 0 && errno == EEXIST) {
            criado = false;
            fd = ::open(ficheiro.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT)
                continue;
        }
        if (fd < 0) {
            const int erro = errno;
            // Whoever holds it can still be seen through a descriptor that only reads.
            const int leitura = ::open(ficheiro.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (leitura >= 0) {
                const bool detida = TrancadoPorOutro(leitura);
                if (detida)
                    LeDono(leitura, m_sUtilizador, m_sComputador);
                ::close(leitura);
                if (detida) {
                    m_eEstado = EEstado::DeOutro;
                    return;
                }
            }
            CTrcLogger::Log(2, "CPosseEscrita: %s: errno %d", ficheiro.constData(), erro);
            m_sMotivo =
                QStringLiteral("o ficheiro \"%1\", que o diria, não pode ser aberto para escrita por este "
                               "utilizador")
                    .arg(VisivelPosse(ficheiro));
            return;
        }
        struct stat estado {};
        if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode)) {
            ::close(fd);
            m_sMotivo = QStringLiteral("\"%1\" não é um ficheiro comum").arg(VisivelPosse(ficheiro));
            return;
        }
        // Whoever may write the database may take the hold after this process: the lock file gets
        // the database's group, where this user is one of it, and its permissions.
        if (criado) {
            struct stat bd {};
            if (::stat(base.constData(), &bd) == 0) {
                if (::fchown(fd, static_cast<uid_t>(-1), bd.st_gid) != 0)
                    CTrcLogger::Log(3, "CPosseEscrita: %s keeps this user's group", ficheiro.constData());
                ::fchmod(fd, bd.st_mode & 0666);
            }
        }
        struct flock trinco = PedidoTrinco(F_WRLCK);
        if (::fcntl(fd, F_OFD_SETLK, &trinco) != 0) {
            const int erro = errno;
            if (erro == EAGAIN || erro == EACCES) {
                LeDono(fd, m_sUtilizador, m_sComputador);
                ::close(fd);
                m_eEstado = EEstado::DeOutro;
                return;
            }
            ::close(fd);
            CTrcLogger::Log(2, "CPosseEscrita: %s: lock refused: errno %d", ficheiro.constData(), erro);
            m_sMotivo = QStringLiteral("o sistema de ficheiros da pasta da base de dados não aceita trincos");
            return;
        }
        if (!MesmoFicheiroTrinco(fd, ficheiro)) {
            ::close(fd);
            continue;
        }
        EscreveDono(fd);
        if (PodePerderTrincos(fd))
            m_sMotivo =
                QStringLiteral("a pasta da base de dados está numa partilha de rede, que pode perder os "
                               "trincos dos ficheiros");
        ListaPosses().push_back(SPosse{base, fd, 1, m_sMotivo});
        m_Base = base;
        m_eEstado = m_sMotivo.isEmpty() ? EEstado::Tomada : EEstado::Incerta;
        return;
    }
    m_sMotivo = QStringLiteral("o ficheiro \"%1\", que o diria, muda de cada vez que é lido")
                    .arg(VisivelPosse(ficheiro));
}

CPosseEscrita::~CPosseEscrita() {
    if (m_Base.isEmpty())
        return;
    std::lock_guard lock(TrincoListaPosses());
    SPosse* posse = ProcuraPosse(m_Base);
    if (!posse || --posse->usos > 0)
        return;
    // Removed while still held: whoever opened it meanwhile finds its name gone and begins again.
    const QByteArray ficheiro = FicheiroTrinco(m_Base);
    if (MesmoFicheiroTrinco(posse->fd, ficheiro))
        ::unlink(ficheiro.constData());
    ::close(posse->fd);
    auto& posses = ListaPosses();
    posses.erase(posses.begin() + (posse - posses.data()));
}

QString CPosseEscrita::Aviso() const {
    const QString base = QDir::toNativeSeparators(m_sCaminho);
    switch (m_eEstado) {
    case EEstado::Tomada:
        return QString();
    case EEstado::DeOutro: {
        const QString soLeitura =
            QStringLiteral("Foi aberta só para leitura: nenhuma alteração pode ser gravada nela.");
        if (m_sUtilizador.isEmpty())
            return QStringLiteral("A base de dados \"%1\" está aberta para escrita noutro programa ORVO.\n%2")
                .arg(base, soLeitura);
        return QStringLiteral(
                   "A base de dados \"%1\" está aberta para escrita pelo utilizador: %2, no computador: "
                   "%3.\n%4")
            .arg(base, m_sUtilizador,
                 m_sComputador.isEmpty() ? QStringLiteral("desconhecido") : m_sComputador, soLeitura);
    }
    case EEstado::Incerta:
        break;
    }
    return QStringLiteral("A base de dados \"%1\" foi aberta para escrita, mas outro programa pode estar a "
                          "escrever nela: %2.")
        .arg(base, m_sMotivo);
}

bool CPosseEscrita::Detida(const QString& caminho) {
    const QByteArray base = BasePosse(caminho);
    if (base.isEmpty())
        return false;
    {
        std::lock_guard lock(TrincoListaPosses());
        if (ProcuraPosse(base))
            return true;
    }
    // Another description of the file: its close releases nothing this process holds.
    const int fd = ::open(FicheiroTrinco(base).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool detida = TrancadoPorOutro(fd);
    ::close(fd);
    return detida;
}
