#include "platform/PosseEscrita.h"

#include "platform/BasesAbertas.h"
#include "platform/TrcLogger.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A database file this process holds, or keeps descriptors of: its device and inode, the
// descriptors of it opened here (closed only once no connection of the process has the file open),
// and the hold itself.
struct SFicheiroPosse {
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::vector<int> descritores;
    // The descriptor whose description locks the hold's byte, -1 when the file is not held.
    int fdPosse = -1;
    // The name held, its links followed, the byte of the database that stands for it, and the lock
    // file beside it.
    QByteArray base;
    off_t byteNome = 0;
    int fdTrinco = -1;
    // How many opens share the hold.
    int usos = 0;
    // Held on a file system that may lose the lock: every open of it says so.
    QString motivo;
    // What the lock file said when this holder took it over from one that ended (empty for a new
    // one), and whether this holder has recorded the file's state in it since (RegistaLinhas).
    QByteArray deixado;
    bool registado = false;
};

std::mutex& TrincoLista() {
    static std::mutex trinco;
    return trinco;
}

std::vector<SFicheiroPosse>& Lista() {
    static std::vector<SFicheiroPosse> ficheiros;
    return ficheiros;
}

// A child made by fork shares the parent's lock descriptions: it holds nothing of its own, and its
// copies of the descriptors go (closing them releases nothing the parent holds, and the child has
// no POSIX lock of its own to lose).
void AntesDoFork() {
    TrincoLista().lock();
}
void DepoisDoForkNoPai() {
    TrincoLista().unlock();
}
void DepoisDoForkNoFilho() {
    for (const SFicheiroPosse& f : Lista()) {
        for (int fd : f.descritores)
            ::close(fd);
        if (f.fdTrinco >= 0)
            ::close(f.fdTrinco);
    }
    Lista().clear();
    TrincoLista().unlock();
}

void PreparaFork() {
    static std::once_flag atFork;
    std::call_once(atFork, [] { ::pthread_atfork(AntesDoFork, DepoisDoForkNoPai, DepoisDoForkNoFilho); });
}

SFicheiroPosse* Procura(std::uint64_t dispositivo, std::uint64_t inode) {
    auto& lista = Lista();
    const auto i = std::find_if(lista.begin(), lista.end(), [&](const SFicheiroPosse& f) {
        return f.dispositivo == dispositivo && f.inode == inode;
    });
    return i == lista.end() ? nullptr : &*i;
}

SFicheiroPosse& Entrada(std::uint64_t dispositivo, std::uint64_t inode) {
    if (SFicheiroPosse* f = Procura(dispositivo, inode))
        return *f;
    SFicheiroPosse novo;
    novo.dispositivo = dispositivo;
    novo.inode = inode;
    Lista().push_back(std::move(novo));
    return Lista().back();
}

// The file's descriptors close, and its entry goes, once nothing holds it and no connection of
// the process has it open; the caller holds the list's lock.
void FechaSeLivre(std::uint64_t dispositivo, std::uint64_t inode) {
    SFicheiroPosse* f = Procura(dispositivo, inode);
    if (!f || f->usos > 0 || CBasesAbertas::Registada(dispositivo, inode))
        return;
    for (int fd : f->descritores)
        ::close(fd);
    auto& lista = Lista();
    lista.erase(lista.begin() + (f - lista.data()));
}

// The database's path with its links followed, as SQLite names the files beside it.
QByteArray BasePosse(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    char real[PATH_MAX];
    return ::realpath(nome.constData(), real) ? QByteArray(real) : QByteArray();
}

// The database at the path, as the hold knows it: its name with its links followed and what it
// is; false when the path names no file.
bool LocalizaBase(const QString& caminho, QByteArray& base, struct stat& bd) {
    base = BasePosse(caminho);
    return !base.isEmpty() && ::stat(base.constData(), &bd) == 0;
}

QByteArray FicheiroTrinco(const QByteArray& base) {
    return base + CPosseEscrita::kSufixo;
}

QString VisivelPosse(const QByteArray& caminho) {
    return QDir::toNativeSeparators(QFile::decodeName(caminho));
}

// The byte of the database that stands for the name (links followed) its holder opened: from the
// folder's inode and the file's name in it, so that every way to that folder (another mount, a link
// to it, another machine through a share, which keeps the server's inodes) gives the same byte and
// another name of the file (a hard link, a rename) another. A 64-bit FNV-1a hash over 2^28 bytes:
// two names of one file meet by chance once in hundreds of millions.
off_t ByteDoNome(const QByteArray& base) {
    const qsizetype barra = base.lastIndexOf('/');
    const QByteArray pasta = barra > 0 ? base.left(barra) : QByteArray("/");
    struct stat estado {};
    const std::uint64_t inode = ::stat(pasta.constData(), &estado) == 0 ? estado.st_ino : 0;
    std::uint64_t hash = 14695981039346656037ULL;
    const auto junta = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ULL;
    };
    for (int i = 0; i < 8; ++i)
        junta(static_cast<unsigned char>(inode >> (8 * i)));
    for (const char c : base.mid(barra + 1))
        junta(static_cast<unsigned char>(c));
    return CPosseEscrita::kBytesNomes + static_cast<off_t>(hash % (std::uint64_t{1} << 28));
}

// What the file system refuses, as a test plays it (CPosseEscrita::SimulaRecusas).
int g_nRecusas = 0;

bool Recusa(int recusa) {
    return (g_nRecusas & recusa) != 0;
}

// The file systems whose locks another machine may not see, or that may lose one (the server
// restarted, the connection dropped): NFS, SMB and CIFS, FUSE (sshfs and the like), 9P, Ceph,
// AFS, Coda, OCFS2, GFS2, Lustre, NCP. A FUSE file system on a block device of this machine (exFAT
// or NTFS on a stick) is not among them: its locks are this machine's own.
bool PodePerderTrincos(int fd) {
    struct statfs sistema {};
    if (::fstatfs(fd, &sistema) != 0)
        return true;
    static const unsigned long kRede[] = {0x6969,     0x517b,     0xff534d42, 0xfe534d42, 0x65735546,
                                          0x01021997, 0x00c36400, 0x5346414f, 0x73757245, 0x7461636f,
                                          0x01161970, 0x0bd00bd0, 0x564c};
    const auto tipo = static_cast<unsigned long>(sistema.f_type);
    struct stat estado {};
    if (tipo == 0x65735546 && ::fstat(fd, &estado) == 0 && major(estado.st_dev) != 0)
        return false;
    return std::find(std::begin(kRede), std::end(kRede), tipo) != std::end(kRede);
}

struct flock PedidoTrinco(short tipo, off_t inicio, off_t tamanho) {
    struct flock trinco {};
    trinco.l_type = tipo;
    trinco.l_whence = SEEK_SET;
    trinco.l_start = inicio;
    trinco.l_len = tamanho;
    trinco.l_pid = 0;
    return trinco;
}

// An open-file-description lock on the bytes; 0, or the error.
int Tranca(int fd, short tipo, off_t inicio, off_t tamanho = 1) {
    if (Recusa(CPosseEscrita::RecusaTrincos))
        return EINVAL;
    struct flock trinco = PedidoTrinco(tipo, inicio, tamanho);
    return ::fcntl(fd, F_OFD_SETLK, &trinco) == 0 ? 0 : errno;
}

// Whether a lock of another open file description stands on the bytes: false also when that
// cannot be asked.
bool TrancadoPorOutro(int fd, off_t inicio, off_t tamanho = 1) {
    if (Recusa(CPosseEscrita::RecusaTrincos))
        return false;
    struct flock trinco = PedidoTrinco(F_WRLCK, inicio, tamanho);
    return ::fcntl(fd, F_OFD_GETLK, &trinco) == 0 && trinco.l_type != F_UNLCK;
}

bool Ocupado(int erro) {
    return erro == EAGAIN || erro == EACCES;
}

// The bytes of the lock file: the holder's (taken once its names are written), and the taker's
// (held while it writes them into one left over).
constexpr off_t kByteDono = 0;
constexpr off_t kByteTomada = 1;

// A short wait before the next round of a take that found another opener in its way: a random part
// keeps two openers from meeting again round after round.
// Seeded again in each process: a child made by fork would follow its parent's draws.
void Pausa(int volta) {
    static std::minstd_rand acaso;
    static pid_t semeado = 0;
    if (semeado != ::getpid()) {
        semeado = ::getpid();
        acaso.seed(std::random_device{}() ^ static_cast<unsigned>(semeado));
    }
    std::uniform_int_distribution<int> espera(50, 150 + 100 * std::min(volta, 20));
    std::this_thread::sleep_for(std::chrono::microseconds(espera(acaso)));
}

// Whether the name still leads to the file open at fd: a holder that let go removed it, or one
// that found it nobody's replaced it.
bool MesmoFicheiro(int fd, const QByteArray& ficheiro) {
    struct stat aberto {};
    struct stat nome {};
    return ::fstat(fd, &aberto) == 0 && ::lstat(ficheiro.constData(), &nome) == 0 &&
           aberto.st_dev == nome.st_dev && aberto.st_ino == nome.st_ino;
}

bool Comum(int fd) {
    struct stat estado {};
    return ::fstat(fd, &estado) == 0 && S_ISREG(estado.st_mode);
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

// The holder's user, computer and the database's inode, one a line.
bool EscreveDono(int fd, std::uint64_t inode) {
    const QByteArray texto =
        (UtilizadorActual() + QLatin1Char('\n') + ComputadorActual() + QLatin1Char('\n')).toUtf8() +
        QByteArray::number(static_cast<qulonglong>(inode)) + '\n';
    if (::ftruncate(fd, 0) == 0 &&
        ::pwrite(fd, texto.constData(), static_cast<size_t>(texto.size()), 0) == texto.size())
        return true;
    CTrcLogger::Log(2, "CPosseEscrita: the holder's name not written: errno %d", errno);
    return false;
}

// One line of what the holder wrote, as a name to show: no control characters, a bounded length.
QString LinhaDonoPosse(const QByteArray& linha) {
    QString texto = QString::fromUtf8(linha);
    texto.removeIf(
        [](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    return texto.trimmed().left(64);
}

// What the holder wrote: its user, computer and the inode of the file it holds (0 where it wrote
// none).
struct SDono {
    QString utilizador;
    QString computador;
    std::uint64_t inode = 0;
};
SDono LeDono(int fd) {
    char texto[512];
    const ssize_t n = ::pread(fd, texto, sizeof texto, 0);
    const QList<QByteArray> linhas =
        QByteArray(texto, static_cast<qsizetype>(std::max<ssize_t>(n, 0))).split('\n');
    SDono dono{LinhaDonoPosse(linhas.value(0)), LinhaDonoPosse(linhas.value(1)), 0};
    bool numero = false;
    const qulonglong inode = linhas.value(2).trimmed().toULongLong(&numero);
    if (numero)
        dono.inode = inode;
    return dono;
}

// The lock file takes the database's group (where this user is one of it) and its permissions, so
// that whoever may write the database may take the hold after this process. False when it has not
// got at least the database's permissions (a file system that keeps one mode for every file already
// gives it the database's).
bool DaPermissoesDaBase(int fd, const struct stat& bd, const QByteArray& ficheiro) {
    if (::fchown(fd, static_cast<uid_t>(-1), bd.st_gid) != 0)
        CTrcLogger::Log(3, "CPosseEscrita: %s keeps its group", ficheiro.constData());
    if (::fchmod(fd, bd.st_mode & 0666) == 0)
        return true;
    struct stat proprio {};
    return ::fstat(fd, &proprio) == 0 && (proprio.st_mode & bd.st_mode & 0666) == (bd.st_mode & 0666);
}

// What taking the lock file at the name came to: taken (Nosso, fd open and locked), held by
// another program (Outro, whose names the lock file holds), held under this name by a program that
// cannot be named (Detida), held under another name (NoutroNome), one nobody holds that this user
// can only remove (Remove), a failure, or another round.
struct STrinco {
    enum { Nosso, Outro, Detida, NoutroNome, Remove, Falha, Repete } fim = Falha;
    int fd = -1;
    SDono dono;
    QString motivo;
    // Nosso: what the lock file said before this opener took it over; Repete after a removal: what
    // the one removed said.
    QByteArray deixado;
};

STrinco FimTrinco(decltype(STrinco::fim) fim, int fd = -1) {
    STrinco r;
    r.fim = fim;
    r.fd = fd;
    return r;
}

STrinco FalhaTrinco(const QString& motivo) {
    STrinco r;
    r.motivo = motivo;
    return r;
}

// Another program holds the lock file open at fd: who, unless the name has left it meanwhile.
STrinco DeOutroTrinco(int fd, const QByteArray& ficheiro) {
    STrinco r = FimTrinco(MesmoFicheiro(fd, ficheiro) ? STrinco::Outro : STrinco::Repete);
    if (r.fim == STrinco::Outro)
        r.dono = LeDono(fd);
    ::close(fd);
    return r;
}

QString NaoComum(const QByteArray& ficheiro) {
    return QStringLiteral("\"%1\" não é um ficheiro comum").arg(VisivelPosse(ficheiro));
}

// The lock file opened only to read (fd, closed here): not a plain file, or held by another
// program (who); nothing when nobody holds it.
std::optional<STrinco> VeLido(int fd, const QByteArray& ficheiro) {
    if (!Comum(fd)) {
        ::close(fd);
        return FalhaTrinco(NaoComum(ficheiro));
    }
    if (TrancadoPorOutro(fd, kByteDono))
        return DeOutroTrinco(fd, ficheiro);
    ::close(fd);
    return std::nullopt;
}

QString SemTrincos() {
    return QStringLiteral("o sistema de ficheiros da pasta da base de dados não aceita trincos");
}

STrinco TrincosRecusados(const QByteArray& ficheiro, int erro) {
    CTrcLogger::Log(2, "CPosseEscrita: %s: lock refused: errno %d", ficheiro.constData(), erro);
    return FalhaTrinco(SemTrincos());
}

QString NaoSubstituivel(const QByteArray& ficheiro) {
    return QStringLiteral(
               "o ficheiro \"%1\", que diz quem a tem aberta, é de outro utilizador, que ninguém tem "
               "aberto, e este utilizador não o pode substituir")
        .arg(VisivelPosse(ficheiro));
}

STrinco NaoAberto(const QByteArray& ficheiro, int erro) {
    if (erro == ELOOP)
        return FalhaTrinco(NaoComum(ficheiro));
    CTrcLogger::Log(2, "CPosseEscrita: %s: errno %d", ficheiro.constData(), erro);
    return FalhaTrinco(QStringLiteral("o ficheiro \"%1\", que diz quem a tem aberta, não pode ser aberto")
                           .arg(VisivelPosse(ficheiro)));
}

STrinco NaoCriado(const QByteArray& ficheiro, int erro) {
    CTrcLogger::Log(2, "CPosseEscrita: %s not made: errno %d", ficheiro.constData(), erro);
    return FalhaTrinco(QStringLiteral("o ficheiro \"%1\", que diz quem a tem aberta, não pode ser criado")
                           .arg(VisivelPosse(ficheiro)));
}

// Takes the lock file open at fd (for writing), one its last holder left or just made under its
// name: under the taker's byte, which keeps every other taker out, it is checked to be nobody's and
// still at the name, given this holder's names, and only then locked. Closed unless taken.
STrinco TomaDeixado(int fd, const QByteArray& ficheiro, const struct stat& bd) {
    if (!Comum(fd)) {
        ::close(fd);
        return FalhaTrinco(NaoComum(ficheiro));
    }
    const auto fecha = [fd](STrinco r) {
        ::close(fd);
        return r;
    };
    if (const int erro = Tranca(fd, F_WRLCK, kByteTomada); erro != 0)
        return fecha(Ocupado(erro) ? FimTrinco(STrinco::Repete) : TrincosRecusados(ficheiro, erro));
    if (TrancadoPorOutro(fd, kByteDono))
        return DeOutroTrinco(fd, ficheiro);
    if (!MesmoFicheiro(fd, ficheiro))
        return fecha(FimTrinco(STrinco::Repete));
    char texto[4096];
    const ssize_t lido = ::pread(fd, texto, sizeof texto, 0);
    if (!EscreveDono(fd, bd.st_ino))
        return fecha(
            FalhaTrinco(QStringLiteral("o ficheiro \"%1\", que diz quem a tem aberta, não pode ser escrito")
                            .arg(VisivelPosse(ficheiro))));
    // It takes the permissions a lock file made now would have (an older one may have been made
    // before the school's were widened).
    struct stat proprio {};
    if (::fstat(fd, &proprio) == 0 && proprio.st_uid == ::geteuid())
        DaPermissoesDaBase(fd, bd, ficheiro);
    if (const int erro = Tranca(fd, F_WRLCK, kByteDono); erro != 0)
        return fecha(Ocupado(erro) ? FimTrinco(STrinco::Repete) : TrincosRecusados(ficheiro, erro));
    Tranca(fd, F_UNLCK, kByteTomada);
    STrinco r = FimTrinco(STrinco::Nosso, fd);
    r.deixado = QByteArray(texto, static_cast<qsizetype>(std::max<ssize_t>(lido, 0)));
    return r;
}

// A new lock file made under its name, where the file system has no hard links: taken as one left
// over, so that its names count only once its lock stands. Removed again when it cannot be taken.
STrinco CriaNoNome(const QByteArray& ficheiro, const struct stat& bd) {
    const int fd = ::open(ficheiro.constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, bd.st_mode & 0666);
    if (fd < 0)
        return errno == EEXIST ? FimTrinco(STrinco::Repete) : NaoCriado(ficheiro, errno);
    struct stat feito {};
    ::fstat(fd, &feito);
    STrinco r = TomaDeixado(fd, ficheiro, bd);
    struct stat nome {};
    if (r.fim == STrinco::Falha && ::lstat(ficheiro.constData(), &nome) == 0 && nome.st_dev == feito.st_dev &&
        nome.st_ino == feito.st_ino)
        ::unlink(ficheiro.constData());
    return r;
}

int AbreSemNome(const QByteArray& pasta) {
    if (Recusa(CPosseEscrita::RecusaLigacoes)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(pasta.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

int Liga(const QByteArray& origem, const QByteArray& destino, int seguir) {
    if (Recusa(CPosseEscrita::RecusaLigacoes)) {
        errno = EPERM;
        return -1;
    }
    return ::linkat(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(), seguir);
}

// Whether a link's failure says the file system makes no hard links (rather than that the name is
// taken, or the folder refuses).
bool SemLigacoes(int erro) {
    return erro == EPERM || erro == EOPNOTSUPP || erro == ENOSYS || erro == EMLINK || erro == ENOENT;
}

// A new lock file at the name, whole from the moment it has one: made with no name (or a
// temporary one), given the database's group and permissions, the holder's names written and the
// lock taken, then linked. Where there are no hard links it is made under its name (CriaNoNome).
STrinco CriaTrinco(const QByteArray& ficheiro, const struct stat& bd) {
    const QByteArray pasta = ficheiro.left(std::max<qsizetype>(ficheiro.lastIndexOf('/'), 1));
    QByteArray temporario;
    int fd = AbreSemNome(pasta);
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return NaoCriado(ficheiro, errno);
        temporario = ficheiro + ".XXXXXX";
        fd = ::mkostemp(temporario.data(), O_CLOEXEC);
        if (fd < 0)
            return NaoCriado(ficheiro, errno);
    }
    const auto larga = [&] {
        if (!temporario.isEmpty())
            ::unlink(temporario.constData());
        ::close(fd);
    };
    if (!DaPermissoesDaBase(fd, bd, ficheiro) || !EscreveDono(fd, bd.st_ino)) {
        const int erro = errno;
        larga();
        return NaoCriado(ficheiro, erro);
    }
    if (const int erro = Tranca(fd, F_WRLCK, kByteDono); erro != 0) {
        larga();
        return TrincosRecusados(ficheiro, erro);
    }
    const int ligado = temporario.isEmpty()
                           ? Liga("/proc/self/fd/" + QByteArray::number(fd), ficheiro, AT_SYMLINK_FOLLOW)
                           : Liga(temporario, ficheiro, 0);
    const int erro = errno;
    if (!temporario.isEmpty())
        ::unlink(temporario.constData());
    if (ligado == 0)
        return FimTrinco(STrinco::Nosso, fd);
    ::close(fd);
    if (erro == EEXIST)
        return FimTrinco(STrinco::Repete);
    if (SemLigacoes(erro))
        return CriaNoNome(ficheiro, bd);
    return NaoCriado(ficheiro, erro);
}

// Takes the lock file at the name: made new when there is none, taken over when nobody holds it.
// One this user may not write is seen through a descriptor that only reads: held, it says whose;
// nobody's, or not even readable, it is for the caller to remove (Remove).
STrinco TomaTrinco(const QByteArray& ficheiro, const struct stat& bd) {
    const int fd = ::open(ficheiro.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        return TomaDeixado(fd, ficheiro, bd);
    if (errno == ENOENT)
        return CriaTrinco(ficheiro, bd);
    if (errno != EACCES && errno != EPERM)
        return NaoAberto(ficheiro, errno);
    const int leitura = ::open(ficheiro.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (leitura < 0 && errno == ENOENT)
        return FimTrinco(STrinco::Repete);
    if (leitura < 0)
        return errno == EACCES || errno == EPERM ? FimTrinco(STrinco::Remove) : NaoAberto(ficheiro, errno);
    return VeLido(leitura, ficheiro).value_or(FimTrinco(STrinco::Remove));
}

// Removes the lock file at the name that this user can neither take over nor see held, called
// while no other opener is at work (the opener's byte held alone): nothing but a holder that lets go
// changes the name meanwhile. Held, it says whose; one that cannot even be read is somebody's while
// the database's byte is held (by this name or another, as the name's byte says); nobody's, it goes.
STrinco RemoveTrinco(const QByteArray& ficheiro, int fdBase, off_t byteNome) {
    const int leitura = ::open(ficheiro.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (leitura < 0 && errno == ENOENT)
        return FimTrinco(STrinco::Repete);
    // What it says goes with this opener into the lock file it makes next (STrinco::deixado).
    char texto[4096];
    ssize_t lido = 0;
    if (leitura >= 0) {
        lido = ::pread(leitura, texto, sizeof texto, 0);
        if (std::optional<STrinco> visto = VeLido(leitura, ficheiro))
            return *visto;
    } else if (errno != EACCES && errno != EPERM) {
        return NaoAberto(ficheiro, errno);
    } else if (TrancadoPorOutro(fdBase, CPosseEscrita::kByteBase)) {
        return FimTrinco(TrancadoPorOutro(fdBase, byteNome) ? STrinco::Detida : STrinco::NoutroNome);
    }
    if (::unlink(ficheiro.constData()) == 0 || errno == ENOENT) {
        STrinco r = FimTrinco(STrinco::Repete);
        r.deixado = QByteArray(texto, static_cast<qsizetype>(std::max<ssize_t>(lido, 0)));
        return r;
    }
    CTrcLogger::Log(2, "CPosseEscrita: %s not replaced: errno %d", ficheiro.constData(), errno);
    return FalhaTrinco(NaoSubstituivel(ficheiro));
}

// Whether the name (links followed, its lock file beside it) is the one this process holds the file
// by: it leads to the lock file held, or, that one removed by hand, it is the same file name in the
// same folder.
bool NomeDaPosse(const SFicheiroPosse& f, const QByteArray& base, const QByteArray& ficheiro) {
    return MesmoFicheiro(f.fdTrinco, ficheiro) || f.byteNome == ByteDoNome(base);
}

// Lets the lock file go: removed while still held, so that whoever opened it meanwhile finds its
// name gone and begins again. One taken over from a holder that ended, where that one recorded the
// state its log starts from, is given back what it said instead (`deixado`), when this holder has
// not written the file: the log may still be beside the name, and is judged by that
// (CFicheirosAoLado). It is written back under the taker's byte, its holder's byte let go first, so
// that nobody believes the old names meanwhile, nor takes it over half written.
void LargaTrinco(int fd, const QByteArray& ficheiro, const QByteArray& deixado = QByteArray()) {
    const bool registo = deixado.count('\n') > 3;
    if (registo && MesmoFicheiro(fd, ficheiro) && Tranca(fd, F_WRLCK, kByteTomada) == 0) {
        Tranca(fd, F_UNLCK, kByteDono);
        if (::pwrite(fd, deixado.constData(), static_cast<size_t>(deixado.size()), 0) != deixado.size() ||
            ::ftruncate(fd, deixado.size()) != 0)
            CTrcLogger::Log(2, "CPosseEscrita: %s not given back what it said: errno %d", ficheiro.constData(),
                            errno);
        ::close(fd);
        return;
    }
    if (MesmoFicheiro(fd, ficheiro))
        ::unlink(ficheiro.constData());
    ::close(fd);
}

// The opener's byte of the database file (kByteObra), held from before the lock file is looked at
// until the file is held or given up: shared by every opener, alone by one that removes a lock
// file. Released as it goes, before the descriptor may close.
class CObra {
public:
    explicit CObra(int fd) : m_fd(fd) {}
    ~CObra() { Sai(); }
    CObra(const CObra&) = delete;
    CObra& operator=(const CObra&) = delete;

    bool Tem() const { return m_bTem; }
    // Shared: 0, or the error (busy while another removes a lock file).
    int Entra() {
        const int erro = Tranca(m_fd, F_RDLCK, CPosseEscrita::kByteObra);
        m_bTem = erro == 0;
        return erro;
    }
    // Alone: true once held so; false when another opener is at work, and this one has let go of
    // it (two that each wait for the other to leave would wait for ever).
    bool Sozinho() {
        if (Tranca(m_fd, F_WRLCK, CPosseEscrita::kByteObra) == 0)
            return true;
        Sai();
        return false;
    }
    // Shared again, as every other opener may hold it.
    void Partilha() { Tranca(m_fd, F_RDLCK, CPosseEscrita::kByteObra); }
    void Sai() {
        if (m_bTem)
            Tranca(m_fd, F_UNLCK, CPosseEscrita::kByteObra);
        m_bTem = false;
    }

private:
    int m_fd;
    bool m_bTem = false;
};

// What a take of the hold came to.
struct SToma {
    CPosseEscrita::EEstado estado = CPosseEscrita::EEstado::SemPosse;
    QString motivo;
    SDono dono;
    int fdTrinco = -1;
    QByteArray deixado;
};

// Takes the hold through the database's descriptor fd (open for writing): the lock file at this
// name, then the name's byte, then the hold's byte. Rounds that find another opener in the way (a
// lock file being taken or removed) wait a moment and begin again.
SToma TomaPosse(int fd, const QByteArray& base, const QByteArray& ficheiro, const struct stat& bd,
                off_t byteNome) {
    using EEstado = CPosseEscrita::EEstado;
    SToma r;
    CObra obra(fd);
    // What a lock file this opener removed said: the one it makes instead stands for it.
    QByteArray removido;
    for (int volta = 0; volta < 300; ++volta) {
        if (volta > 0)
            Pausa(volta);
        if (!obra.Tem()) {
            if (const int erro = obra.Entra(); erro != 0) {
                if (Ocupado(erro))
                    continue;
                CTrcLogger::Log(2, "CPosseEscrita: %s: lock refused: errno %d", base.constData(), erro);
                r.motivo = SemTrincos();
                return r;
            }
        }
        STrinco trinco = TomaTrinco(ficheiro, bd);
        if (trinco.fim == STrinco::Remove) {
            if (!obra.Sozinho())
                continue;
            trinco = RemoveTrinco(ficheiro, fd, byteNome);
            obra.Partilha();
            if (!trinco.deixado.isEmpty())
                removido = trinco.deixado;
        }
        if (trinco.fim == STrinco::Nosso && trinco.deixado.isEmpty())
            trinco.deixado = removido;
        switch (trinco.fim) {
        case STrinco::Repete:
        case STrinco::Remove:
            continue;
        case STrinco::Falha:
            r.motivo = trinco.motivo;
            return r;
        case STrinco::Outro:
            // Held under this name: for this file, or for another one that had it before.
            r.dono = trinco.dono;
            r.estado = trinco.dono.inode == 0 || trinco.dono.inode == static_cast<std::uint64_t>(bd.st_ino)
                           ? EEstado::DeOutro
                           : EEstado::OutroNome;
            return r;
        case STrinco::Detida:
            r.estado = EEstado::DeOutro;
            return r;
        case STrinco::NoutroNome:
            r.estado = EEstado::OutroNome;
            return r;
        case STrinco::Nosso:
            break;
        }
        // The name is ours: now the file, whatever its name. The name's byte held by another is a
        // holder by this name whose lock file is gone (removed by hand); the file's byte held while
        // this name's is ours, a holder by another name.
        int erro = Tranca(fd, F_WRLCK, byteNome);
        const bool nome = erro == 0;
        if (nome) {
            erro = Tranca(fd, F_WRLCK, CPosseEscrita::kByteBase);
            if (erro != 0)
                Tranca(fd, F_UNLCK, byteNome);
        }
        if (erro != 0) {
            LargaTrinco(trinco.fd, ficheiro, trinco.deixado);
            if (!Ocupado(erro)) {
                CTrcLogger::Log(2, "CPosseEscrita: %s: lock refused: errno %d", base.constData(), erro);
                r.motivo = SemTrincos();
            } else {
                r.estado = nome ? EEstado::OutroNome : EEstado::DeOutro;
            }
            return r;
        }
        r.estado = EEstado::Tomada;
        r.fdTrinco = trinco.fd;
        r.deixado = trinco.deixado;
        return r;
    }
    r.motivo = QStringLiteral("o ficheiro \"%1\", que diz quem a tem aberta, muda de cada vez que é lido")
                   .arg(VisivelPosse(ficheiro));
    return r;
}

// The lock file at the name, when another program holds it: the names its holder wrote before it
// took it.
std::optional<SDono> DonoDoTrinco(const QByteArray& ficheiro) {
    const int fd = ::open(ficheiro.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<SDono> dono;
    if (Comum(fd) && TrancadoPorOutro(fd, kByteDono))
        dono = LeDono(fd);
    ::close(fd);
    return dono;
}

// A descriptor of the database file at the base (its name, links followed), kept in the file's
// entry: one that may write for the hold, any for a question. -1 when the name no longer leads to
// that file, or it cannot be opened.
int DescritorBase(SFicheiroPosse& f, const QByteArray& base, bool escrita) {
    for (int fd : f.descritores) {
        const int modo = ::fcntl(fd, F_GETFL);
        if (modo >= 0 && (!escrita || (modo & O_ACCMODE) == O_RDWR))
            return fd;
    }
    const int fd =
        ::open(base.constData(), (escrita ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat estado {};
    if (::fstat(fd, &estado) != 0 || static_cast<std::uint64_t>(estado.st_dev) != f.dispositivo ||
        static_cast<std::uint64_t>(estado.st_ino) != f.inode) {
        // Another file, never one a connection has open: this close releases nothing.
        ::close(fd);
        return -1;
    }
    f.descritores.push_back(fd);
    return fd;
}

} // namespace

CPosseEscrita::CPosseEscrita(const QString& caminho, EPedido pedido) : m_sCaminho(caminho) {
    PreparaFork();
    if (pedido == EPedido::Toma)
        Toma();
    else
        Consulta();
}

void CPosseEscrita::SimulaRecusas(int recusas) {
    g_nRecusas = recusas;
}

void CPosseEscrita::Toma() {
    QByteArray base;
    struct stat bd {};
    if (!LocalizaBase(m_sCaminho, base, bd)) {
        m_sMotivo = QStringLiteral("o caminho do ficheiro não pôde ser lido");
        return;
    }
    const auto dispositivo = static_cast<std::uint64_t>(bd.st_dev);
    const auto inode = static_cast<std::uint64_t>(bd.st_ino);
    const QByteArray ficheiro = FicheiroTrinco(base);
    std::lock_guard lock(TrincoLista());
    if (SFicheiroPosse* f = Procura(dispositivo, inode); f && f->usos > 0) {
        // Held here already: shared under its own name (a link to it, another mount of its folder,
        // whatever leads to the same lock file); under another the files beside it differ.
        if (!NomeDaPosse(*f, base, ficheiro)) {
            m_eEstado = EEstado::OutroNome;
            return;
        }
        ++f->usos;
        m_sMotivo = f->motivo;
        m_eEstado = m_sMotivo.isEmpty() ? EEstado::Tomada : EEstado::Incerta;
        m_bDetem = true;
        m_nDispositivo = dispositivo;
        m_nInode = inode;
        return;
    }
    SFicheiroPosse& f = Entrada(dispositivo, inode);
    const int fd = DescritorBase(f, base, true);
    const off_t byteNome = ByteDoNome(base);
    const SToma toma = fd < 0 ? SToma{} : TomaPosse(fd, base, ficheiro, bd, byteNome);
    if (toma.estado != EEstado::Tomada) {
        m_eEstado = toma.estado;
        m_sMotivo = fd < 0 ? QStringLiteral("este utilizador não pode escrever no ficheiro") : toma.motivo;
        m_sUtilizador = toma.dono.utilizador;
        m_sComputador = toma.dono.computador;
        FechaSeLivre(dispositivo, inode);
        return;
    }
    f.fdPosse = fd;
    f.base = base;
    f.byteNome = byteNome;
    f.fdTrinco = toma.fdTrinco;
    f.deixado = toma.deixado;
    f.registado = false;
    f.usos = 1;
    if (PodePerderTrincos(fd))
        f.motivo = QStringLiteral("a pasta da base de dados está numa partilha de rede, que pode perder os "
                                  "trincos dos ficheiros");
    m_sMotivo = f.motivo;
    m_eEstado = m_sMotivo.isEmpty() ? EEstado::Tomada : EEstado::Incerta;
    m_bDetem = true;
    m_nDispositivo = dispositivo;
    m_nInode = inode;
}

void CPosseEscrita::Consulta() {
    m_eEstado = EEstado::Livre;
    QByteArray base;
    struct stat bd {};
    if (!LocalizaBase(m_sCaminho, base, bd))
        return;
    const auto dispositivo = static_cast<std::uint64_t>(bd.st_dev);
    const auto inode = static_cast<std::uint64_t>(bd.st_ino);
    const QByteArray ficheiro = FicheiroTrinco(base);
    std::lock_guard lock(TrincoLista());
    if (SFicheiroPosse* f = Procura(dispositivo, inode); f && f->usos > 0) {
        m_eEstado = NomeDaPosse(*f, base, ficheiro) ? EEstado::Tomada : EEstado::OutroNome;
        return;
    }
    SFicheiroPosse& f = Entrada(dispositivo, inode);
    const int fd = DescritorBase(f, base, false);
    const off_t byteNome = ByteDoNome(base);
    // A holder that takes the lock file at this name while it is asked about is named at the next
    // round.
    for (int volta = 0; volta < 3; ++volta) {
        // The lock file at this name first: held, it says whose and for which file.
        if (const std::optional<SDono> dono = DonoDoTrinco(ficheiro)) {
            m_sUtilizador = dono->utilizador;
            m_sComputador = dono->computador;
            m_eEstado = dono->inode == 0 || dono->inode == inode ? EEstado::DeOutro : EEstado::OutroNome;
            break;
        }
        // Then the file: held with no lock file here, by this name (its lock file gone) or another.
        if (fd < 0 || !TrancadoPorOutro(fd, kByteBase)) {
            m_eEstado = EEstado::Livre;
            break;
        }
        m_eEstado = EEstado::DeOutro;
        if (TrancadoPorOutro(fd, byteNome))
            break;
        if (!DonoDoTrinco(ficheiro)) {
            m_eEstado = EEstado::OutroNome;
            break;
        }
    }
    FechaSeLivre(dispositivo, inode);
}

CPosseEscrita::~CPosseEscrita() {
    if (!m_bDetem)
        return;
    std::lock_guard lock(TrincoLista());
    SFicheiroPosse* f = Procura(m_nDispositivo, m_nInode);
    if (!f || --f->usos > 0)
        return;
    // The bytes first, then the name: whoever sees the byte held finds the lock file that names it,
    // and the name's byte while the file's stands.
    Tranca(f->fdPosse, F_UNLCK, kByteBase);
    Tranca(f->fdPosse, F_UNLCK, f->byteNome);
    f->fdPosse = -1;
    LargaTrinco(f->fdTrinco, FicheiroTrinco(f->base), f->registado ? QByteArray() : f->deixado);
    f->fdTrinco = -1;
    f->deixado.clear();
    f->base.clear();
    f->motivo.clear();
    FechaSeLivre(m_nDispositivo, m_nInode);
}

QString CPosseEscrita::Aviso() const {
    const QString base = QDir::toNativeSeparators(m_sCaminho);
    const QString soLeitura =
        QStringLiteral("Foi aberta só para leitura: nenhuma alteração pode ser gravada nela.");
    switch (m_eEstado) {
    case EEstado::Tomada:
    case EEstado::Livre:
        return QString();
    case EEstado::DeOutro:
        if (m_sUtilizador.isEmpty())
            return QStringLiteral(
                       "A base de dados \"%1\" está aberta para escrita noutro programa ORVO, de um "
                       "utilizador e computador que não se podem saber.\n%2")
                .arg(base, soLeitura);
        return QStringLiteral(
                   "A base de dados \"%1\" está aberta para escrita pelo utilizador: %2, no computador: "
                   "%3.\n%4")
            .arg(base, m_sUtilizador,
                 m_sComputador.isEmpty() ? QStringLiteral("desconhecido") : m_sComputador, soLeitura);
    case EEstado::OutroNome:
        if (!m_sUtilizador.isEmpty())
            return QStringLiteral(
                       "A base de dados \"%1\" não foi aberta: os ficheiros ao lado dela são de outra "
                       "base de dados, que o utilizador: %2, no computador: %3, tem aberta para escrita "
                       "com este nome.")
                .arg(base, m_sUtilizador,
                     m_sComputador.isEmpty() ? QStringLiteral("desconhecido") : m_sComputador);
        return QStringLiteral(
                   "A base de dados \"%1\" está aberta para escrita noutro programa ORVO, com outro nome do "
                   "mesmo "
                   "ficheiro (uma ligação a ele, o nome que tinha antes de mudar de nome, ou outra montagem "
                   "dele).\nNão foi aberta: por este nome, leria o ficheiro sem as gravações que o outro "
                   "programa ainda não passou para ele. Abra-a com o nome com que o outro programa a "
                   "abriu, se ainda o tiver, ou depois de ele a fechar.")
            .arg(base);
    case EEstado::SemPosse:
        return QStringLiteral(
                   "A base de dados \"%1\" não pôde ser marcada como aberta para escrita: %2, e sem "
                   "essa marca outro programa ORVO poderia escrever nela ao mesmo tempo.\n%3")
            .arg(base, m_sMotivo, soLeitura);
    case EEstado::Incerta:
        break;
    }
    return QStringLiteral("A base de dados \"%1\" foi aberta para escrita, mas outro programa pode estar a "
                          "escrever nela: %2.")
        .arg(base, m_sMotivo);
}

bool CPosseEscrita::Detida(const QString& caminho) {
    const CPosseEscrita consulta(caminho, EPedido::Consulta);
    return consulta.GetEstado() != EEstado::Livre;
}

void CPosseEscrita::FicheiroFechado(std::uint64_t dispositivo, std::uint64_t inode) {
    std::lock_guard lock(TrincoLista());
    FechaSeLivre(dispositivo, inode);
}

bool CPosseEscrita::RegistaLinhas(std::uint64_t dispositivo, std::uint64_t inode, const QByteArray& linhas,
                                  bool duradouro) {
    std::lock_guard lock(TrincoLista());
    SFicheiroPosse* f = Procura(dispositivo, inode);
    if (!f || f->usos <= 0 || f->fdTrinco < 0)
        return false;
    // The holder's three lines stay as they are; the new text is written over the old one before
    // the file is cut to its length, so that whoever reads it meanwhile always finds them.
    char texto[512];
    const ssize_t n = ::pread(f->fdTrinco, texto, sizeof texto, 0);
    qsizetype fim = -1;
    for (ssize_t i = 0, vistas = 0; i < n && fim < 0; ++i)
        if (texto[i] == '\n' && ++vistas == 3)
            fim = i + 1;
    if (fim < 0)
        return false;
    const QByteArray novo = QByteArray(texto, fim) + linhas;
    const int fd = f->fdTrinco;
    // From now on the state recorded is this holder's: what the one before said is not given back.
    f->registado = true;
    return ::pwrite(fd, novo.constData(), static_cast<size_t>(novo.size()), 0) == novo.size() &&
           ::ftruncate(fd, novo.size()) == 0 && (!duradouro || ::fdatasync(fd) == 0);
}

std::optional<QList<QByteArray>> CPosseEscrita::LinhasDeixadas(const QString& caminho) {
    const QByteArray base = BasePosse(caminho);
    if (base.isEmpty())
        return std::nullopt;
    const int fd = ::open(FicheiroTrinco(base).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // A holder's lock (its first byte) or a taker's (its second), this process's own included, is a lock
    // of another open file description.
    std::optional<QList<QByteArray>> linhas;
    if (Comum(fd) && !TrancadoPorOutro(fd, 0, 2)) {
        char texto[4096];
        const ssize_t n = ::pread(fd, texto, sizeof texto, 0);
        if (n >= 0) {
            linhas = QByteArray(texto, static_cast<qsizetype>(n)).split('\n');
            if (!linhas->isEmpty() && linhas->last().isEmpty())
                linhas->removeLast();
        }
    }
    ::close(fd);
    return linhas;
}
