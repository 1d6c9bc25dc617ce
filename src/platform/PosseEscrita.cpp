#include "platform/PosseEscrita.h"

#include "platform/BasesAbertas.h"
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

// A database file this process holds, or keeps descriptors of: its device and inode, the
// descriptors of it opened here (closed only once no connection of the process has the file open),
// and the hold itself.
struct SFicheiroPosse {
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    std::vector<int> descritores;
    // The descriptor whose description locks the hold's byte, -1 when the file is not held.
    int fdPosse = -1;
    // The name held, its links followed, and the lock file beside it.
    QByteArray base;
    int fdTrinco = -1;
    // How many opens share the hold.
    int usos = 0;
    // Held on a file system that may lose the lock: every open of it says so.
    QString motivo;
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
int Tranca(int fd, short tipo, off_t inicio = 0, off_t tamanho = 0) {
    struct flock trinco = PedidoTrinco(tipo, inicio, tamanho);
    return ::fcntl(fd, F_OFD_SETLK, &trinco) == 0 ? 0 : errno;
}

// Whether a lock of another open file description stands on the bytes: false also when that
// cannot be asked.
bool TrancadoPorOutro(int fd, off_t inicio = 0, off_t tamanho = 0) {
    struct flock trinco = PedidoTrinco(F_WRLCK, inicio, tamanho);
    return ::fcntl(fd, F_OFD_GETLK, &trinco) == 0 && trinco.l_type != F_UNLCK;
}

bool Ocupado(int erro) {
    return erro == EAGAIN || erro == EACCES;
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
// none yet).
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
// that whoever may write the database may take the hold after this process. False when the
// permissions could not be given.
bool DaPermissoesDaBase(int fd, const struct stat& bd, const QByteArray& ficheiro) {
    if (::fchown(fd, static_cast<uid_t>(-1), bd.st_gid) != 0)
        CTrcLogger::Log(3, "CPosseEscrita: %s keeps its group", ficheiro.constData());
    return ::fchmod(fd, bd.st_mode & 0666) == 0;
}

// A new lock file at the name, whole from the moment it has one: made with no name (or a
// temporary one), given the database's group and permissions, the holder's names written and the
// lock taken, then linked. -1 with errno when it could not be made or linked (EEXIST: another program made
// one meanwhile).
int CriaTrinco(const QByteArray& ficheiro, const struct stat& bd) {
    const QByteArray pasta = ficheiro.left(std::max<qsizetype>(ficheiro.lastIndexOf('/'), 1));
    QByteArray temporario;
    int fd = ::open(pasta.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return -1;
        temporario = ficheiro + ".XXXXXX";
        fd = ::mkostemp(temporario.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
    }
    const auto falha = [&] {
        const int erro = errno;
        if (!temporario.isEmpty())
            ::unlink(temporario.constData());
        ::close(fd);
        errno = erro;
        return -1;
    };
    if (!DaPermissoesDaBase(fd, bd, ficheiro) || !EscreveDono(fd, bd.st_ino))
        return falha();
    if (const int erro = Tranca(fd, F_WRLCK); erro != 0) {
        errno = erro;
        return falha();
    }
    int ligado = -1;
    if (temporario.isEmpty()) {
        const QByteArray proprio = "/proc/self/fd/" + QByteArray::number(fd);
        ligado = ::linkat(AT_FDCWD, proprio.constData(), AT_FDCWD, ficheiro.constData(), AT_SYMLINK_FOLLOW);
    } else {
        ligado = ::link(temporario.constData(), ficheiro.constData());
        const int erro = errno;
        ::unlink(temporario.constData());
        temporario.clear();
        errno = erro;
    }
    return ligado == 0 ? fd : falha();
}

// What taking the lock file at the name came to.
struct STrinco {
    enum { Nosso, Outro, Ilegivel, Falha, Repete } fim = Falha;
    int fd = -1;
    SDono dono;
    QString motivo;
};

// Another program holds the lock file open at fd: who, unless the name has left it meanwhile.
STrinco DeOutroTrinco(int fd, const QByteArray& ficheiro) {
    STrinco r;
    r.fim = MesmoFicheiro(fd, ficheiro) ? STrinco::Outro : STrinco::Repete;
    if (r.fim == STrinco::Outro)
        r.dono = LeDono(fd);
    ::close(fd);
    return r;
}

STrinco FalhaTrinco(const QString& motivo) {
    STrinco r;
    r.motivo = motivo;
    return r;
}

QString NaoComum(const QByteArray& ficheiro) {
    return QStringLiteral("\"%1\" não é um ficheiro comum").arg(VisivelPosse(ficheiro));
}

QString SemTrincos() {
    return QStringLiteral("o sistema de ficheiros da pasta da base de dados não aceita trincos");
}

QString NaoSubstituivel(const QByteArray& ficheiro) {
    return QStringLiteral(
               "o ficheiro \"%1\", que diz quem a tem aberta, é de outro utilizador, que ninguém tem "
               "aberto, e este utilizador não o pode substituir")
        .arg(VisivelPosse(ficheiro));
}

// The lock of the lock file open at fd (a regular file, else refused): taken (the caller goes on
// with fd, fim Nosso), another's (who), or refused by the file system. Closed unless taken.
STrinco TrancaTrinco(int fd, short tipo, const QByteArray& ficheiro) {
    STrinco r;
    if (!Comum(fd)) {
        ::close(fd);
        r.motivo = NaoComum(ficheiro);
        return r;
    }
    if (const int erro = Tranca(fd, tipo); erro != 0) {
        if (Ocupado(erro))
            return DeOutroTrinco(fd, ficheiro);
        ::close(fd);
        CTrcLogger::Log(2, "CPosseEscrita: %s: lock refused: errno %d", ficheiro.constData(), erro);
        r.motivo = SemTrincos();
        return r;
    }
    r.fim = STrinco::Nosso;
    r.fd = fd;
    return r;
}

STrinco TrincoNosso(int fd) {
    STrinco r;
    r.fim = STrinco::Nosso;
    r.fd = fd;
    return r;
}

STrinco RepeteTrinco() {
    STrinco r;
    r.fim = STrinco::Repete;
    return r;
}

// Takes the lock file at the name: made new when there is none, taken when nobody holds it, and
// replaced when nobody holds it and this user may not write it.
STrinco TomaTrinco(const QByteArray& ficheiro, const struct stat& bd) {
    const QString visivel = VisivelPosse(ficheiro);
    int fd = ::open(ficheiro.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = CriaTrinco(ficheiro, bd);
        if (fd >= 0)
            return TrincoNosso(fd);
        if (errno == EEXIST)
            return RepeteTrinco();
        CTrcLogger::Log(2, "CPosseEscrita: %s not made: errno %d", ficheiro.constData(), errno);
        return FalhaTrinco(
            QStringLiteral("o ficheiro \"%1\", que diz quem a tem aberta, não pode ser criado").arg(visivel));
    }
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // Whoever holds it is seen through a descriptor that only reads; nobody's, it is replaced
        // under a read lock that keeps everyone else from taking it meanwhile.
        const int leitura = ::open(ficheiro.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (leitura < 0 && errno == ENOENT)
            return RepeteTrinco();
        if (leitura < 0) {
            // Not even readable: a holder would have made it as readable as the database, so it
            // was left by one that ended; the database's own byte says whether anyone holds it.
            STrinco r;
            r.fim = STrinco::Ilegivel;
            return r;
        }
        if (STrinco lido = TrancaTrinco(leitura, F_RDLCK, ficheiro); lido.fim != STrinco::Nosso)
            return lido;
        const bool mesmo = MesmoFicheiro(leitura, ficheiro);
        const int removido = mesmo ? ::unlink(ficheiro.constData()) : 0;
        const int erro = errno;
        ::close(leitura);
        if (removido == 0 || erro == ENOENT)
            return RepeteTrinco();
        CTrcLogger::Log(2, "CPosseEscrita: %s not replaced: errno %d", ficheiro.constData(), erro);
        return FalhaTrinco(NaoSubstituivel(ficheiro));
    }
    if (fd < 0) {
        const int erro = errno;
        if (erro == ELOOP)
            return FalhaTrinco(NaoComum(ficheiro));
        CTrcLogger::Log(2, "CPosseEscrita: %s: errno %d", ficheiro.constData(), erro);
        return FalhaTrinco(
            QStringLiteral("o ficheiro \"%1\", que diz quem a tem aberta, não pode ser aberto").arg(visivel));
    }
    if (STrinco tomado = TrancaTrinco(fd, F_WRLCK, ficheiro); tomado.fim != STrinco::Nosso)
        return tomado;
    if (!MesmoFicheiro(fd, ficheiro)) {
        ::close(fd);
        return RepeteTrinco();
    }
    // Left by a holder that ended: it takes this database's names, and the permissions a lock file
    // made now would have (an older one may have been made before the school's were widened).
    EscreveDono(fd, bd.st_ino);
    struct stat proprio {};
    if (::fstat(fd, &proprio) == 0 && proprio.st_uid == ::geteuid())
        DaPermissoesDaBase(fd, bd, ficheiro);
    return TrincoNosso(fd);
}

// Lets the lock file go: removed while still held, so that whoever opened it meanwhile finds its
// name gone and begins again.
void LargaTrinco(int fd, const QByteArray& ficheiro) {
    if (MesmoFicheiro(fd, ficheiro))
        ::unlink(ficheiro.constData());
    ::close(fd);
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
        if (!MesmoFicheiro(f->fdTrinco, ficheiro)) {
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
    // A few rounds: each one that ends in a lock file removed or replaced meanwhile begins again.
    for (int volta = 0; volta < 8; ++volta) {
        const STrinco trinco = TomaTrinco(ficheiro, bd);
        if (trinco.fim == STrinco::Repete)
            continue;
        if (trinco.fim == STrinco::Falha) {
            m_sMotivo = trinco.motivo;
            return;
        }
        if (trinco.fim == STrinco::Ilegivel) {
            // Held, the file is somebody's; nobody's, the lock file is replaced.
            SFicheiroPosse& f = Entrada(dispositivo, inode);
            const int fd = DescritorBase(f, base, false);
            const bool detida = fd >= 0 && TrancadoPorOutro(fd, kByteBase, 1);
            FechaSeLivre(dispositivo, inode);
            if (detida) {
                m_eEstado = EEstado::DeOutro;
                return;
            }
            if (::unlink(ficheiro.constData()) == 0 || errno == ENOENT)
                continue;
            CTrcLogger::Log(2, "CPosseEscrita: %s not replaced: errno %d", ficheiro.constData(), errno);
            m_sMotivo = NaoSubstituivel(ficheiro);
            return;
        }
        if (trinco.fim == STrinco::Outro) {
            // Held under this name: for this file, or for another one that had it before.
            m_sUtilizador = trinco.dono.utilizador;
            m_sComputador = trinco.dono.computador;
            m_eEstado =
                trinco.dono.inode == 0 || trinco.dono.inode == inode ? EEstado::DeOutro : EEstado::OutroNome;
            return;
        }
        // The name is ours: now the file, whatever its name.
        SFicheiroPosse& f = Entrada(dispositivo, inode);
        const int fd = DescritorBase(f, base, true);
        const int erro = fd < 0 ? errno : Tranca(fd, F_WRLCK, kByteBase, 1);
        if (erro != 0) {
            LargaTrinco(trinco.fd, ficheiro);
            if (fd >= 0 && Ocupado(erro)) {
                m_eEstado = EEstado::OutroNome;
            } else if (fd < 0) {
                m_sMotivo = QStringLiteral("este utilizador não pode escrever no ficheiro");
            } else {
                CTrcLogger::Log(2, "CPosseEscrita: %s: lock refused: errno %d", base.constData(), erro);
                m_sMotivo = SemTrincos();
            }
            FechaSeLivre(dispositivo, inode);
            return;
        }
        f.fdPosse = fd;
        f.base = base;
        f.fdTrinco = trinco.fd;
        f.usos = 1;
        if (PodePerderTrincos(fd))
            f.motivo =
                QStringLiteral("a pasta da base de dados está numa partilha de rede, que pode perder os "
                               "trincos dos ficheiros");
        m_sMotivo = f.motivo;
        m_eEstado = m_sMotivo.isEmpty() ? EEstado::Tomada : EEstado::Incerta;
        m_bDetem = true;
        m_nDispositivo = dispositivo;
        m_nInode = inode;
        return;
    }
    m_sMotivo = QStringLiteral("o ficheiro \"%1\", que diz quem a tem aberta, muda de cada vez que é lido")
                    .arg(VisivelPosse(ficheiro));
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
        m_eEstado = MesmoFicheiro(f->fdTrinco, ficheiro) ? EEstado::Tomada : EEstado::OutroNome;
        return;
    }
    // The lock file at this name first: held, it says whose and for which file.
    const int fdTrinco = ::open(ficheiro.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // One that cannot be read was left by a holder that ended, or is this name's holder's.
    const bool ilegivel = fdTrinco < 0 && errno != ENOENT;
    if (const int fd = fdTrinco; fd >= 0) {
        const bool detida = TrancadoPorOutro(fd);
        const SDono dono = detida ? LeDono(fd) : SDono{};
        ::close(fd);
        if (detida) {
            m_sUtilizador = dono.utilizador;
            m_sComputador = dono.computador;
            m_eEstado = dono.inode == 0 || dono.inode == inode ? EEstado::DeOutro : EEstado::OutroNome;
            return;
        }
    }
    // Then the file: held with no lock file here, it is held under another name.
    SFicheiroPosse& f = Entrada(dispositivo, inode);
    const int fd = DescritorBase(f, base, false);
    if (fd >= 0 && TrancadoPorOutro(fd, kByteBase, 1))
        m_eEstado = ilegivel ? EEstado::DeOutro : EEstado::OutroNome;
    FechaSeLivre(dispositivo, inode);
}

CPosseEscrita::~CPosseEscrita() {
    if (!m_bDetem)
        return;
    std::lock_guard lock(TrincoLista());
    SFicheiroPosse* f = Procura(m_nDispositivo, m_nInode);
    if (!f || --f->usos > 0)
        return;
    // The byte first, then the name: whoever sees the byte held finds the lock file that names it.
    Tranca(f->fdPosse, F_UNLCK, kByteBase, 1);
    f->fdPosse = -1;
    LargaTrinco(f->fdTrinco, FicheiroTrinco(f->base));
    f->fdTrinco = -1;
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
            return QStringLiteral("A base de dados \"%1\" está aberta para escrita noutro programa ORVO.\n%2")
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
                   "programa guarda ao lado do nome dele. Abra-a com o nome com que o outro programa a "
                   "abriu, ou depois de ele a fechar.")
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
    const SFicheiroPosse* f = Procura(dispositivo, inode);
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
    // A holder's lock, this process's own included, is a lock of another open file description.
    std::optional<QList<QByteArray>> linhas;
    if (Comum(fd) && !TrancadoPorOutro(fd)) {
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
