// The hold of a database file for writing, between programs (child processes, support/
// OutroDetentor.h) and inside one: a second program finds the file held and by whom, a holder that
// ends (released or killed) leaves it free, a process holds a file once however many times it
// opens it, every name of the file sees the hold (and another name is refused), a lock file nobody
// holds never keeps a writer out nor hides one, two or three users starting at once never both
// write nor are told a false holder, and the hold works where the file system has no hard links
// (played, and a real exFAT) and says so where it keeps no locks.
#include "platform/PosseEscrita.h"

#include "support/NomeCaso.h"
#include "support/OutroDetentor.h"
#include "support/OutroUtilizador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <iostream>
#include <memory>
#include <optional>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using EEstado = CPosseEscrita::EEstado;

class PosseEscrita : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("escola");
    }
    // What another program finds when it asks for the hold (and lets it go at once).
    std::optional<EEstado> NoutroPrograma() const { return COutroDetentor(base).Estado(); }

    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("escola.mdb"));
    const QString trinco = base + QLatin1String(CPosseEscrita::kSufixo);
};

// Plays, while it lives, a file system that refuses what `recusas` says (CPosseEscrita::
// ERecusa), in this process and in the programs it forks meanwhile.
class CRecusas {
public:
    explicit CRecusas(int recusas) { CPosseEscrita::SimulaRecusas(recusas); }
    ~CRecusas() { CPosseEscrita::SimulaRecusas(0); }
    CRecusas(const CRecusas&) = delete;
    CRecusas& operator=(const CRecusas&) = delete;
};

// How the first program ends: closing the file, or killed with it open; on a file system with hard
// links, or one without (FAT, exFAT).
struct SFimDetentor {
    const char* nome;
    bool morre;
    int recusas = 0;
};

void PrintTo(const SFimDetentor& fim, std::ostream* os) {
    *os << fim.nome;
}

class PosseEntreProgramas : public PosseEscrita, public ::testing::WithParamInterface<SFimDetentor> {};

} // namespace

// The second program is told who holds the file, and takes it once the first has ended, whether
// it closed the file or was killed (its lock file left behind holds nobody).
TEST_P(PosseEntreProgramas, TheSecondSeesWhoHoldsItAndTakesItOnceTheFirstHasEnded) {
    const CRecusas recusas(GetParam().recusas);
    COutroDetentor primeiro(base);
    ASSERT_EQ(primeiro.Estado(), EEstado::Tomada);
    ASSERT_TRUE(CPosseEscrita::Detida(base));
    {
        const CPosseEscrita segunda(base);
        EXPECT_EQ(segunda.GetEstado(), EEstado::DeOutro);
        EXPECT_EQ(segunda.GetUtilizador(), UtilizadorDaPosse());
        EXPECT_EQ(segunda.GetComputador(), ComputadorDaPosse());
        EXPECT_EQ(segunda.Aviso(),
                  QStringLiteral("A base de dados \"%1\" está aberta para escrita pelo utilizador: %2, no "
                                 "computador: %3.\nFoi aberta só para leitura: nenhuma alteração pode ser "
                                 "gravada nela.")
                      .arg(QDir::toNativeSeparators(base), UtilizadorDaPosse(), ComputadorDaPosse()));
    }
    if (GetParam().morre) {
        primeiro.Morre();
        EXPECT_TRUE(QFileInfo::exists(trinco)) << "a killed program removes nothing";
    } else {
        primeiro.Larga();
        EXPECT_FALSE(QFileInfo::exists(trinco)) << "the holder removes its lock file as it lets go";
    }
    EXPECT_FALSE(CPosseEscrita::Detida(base));
    const CPosseEscrita terceira(base);
    EXPECT_EQ(terceira.GetEstado(), EEstado::Tomada);
    EXPECT_TRUE(terceira.Aviso().isEmpty());
    EXPECT_EQ(NoutroPrograma(), EEstado::DeOutro);
}

INSTANTIATE_TEST_SUITE_P(
    Fins, PosseEntreProgramas,
    ::testing::Values(SFimDetentor{"fecha", false}, SFimDetentor{"morto com SIGKILL", true},
                      SFimDetentor{"fecha sem ligacoes", false, CPosseEscrita::RecusaLigacoes},
                      SFimDetentor{"morto com SIGKILL sem ligacoes", true, CPosseEscrita::RecusaLigacoes}),
    NomeCaso());

// A process that opens the file again shares its hold: each open writes, and the file stays held
// until the last one is released, whatever descriptors of the lock file the process opens and
// closes meanwhile.
TEST_F(PosseEscrita, AProcessHoldsTheFileUntilItsLastOpenIsReleased) {
    auto primeira = std::make_unique<CPosseEscrita>(base);
    auto segunda = std::make_unique<CPosseEscrita>(base);
    EXPECT_EQ(primeira->GetEstado(), EEstado::Tomada);
    EXPECT_EQ(segunda->GetEstado(), EEstado::Tomada);
    EXPECT_EQ(NoutroPrograma(), EEstado::DeOutro);

    // Other descriptions of the lock file and of the database, opened and closed: a POSIX lock
    // would go with them.
    for (const QString& ficheiro : {trinco, base}) {
        const int fd = ::open(QFile::encodeName(ficheiro).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(NoutroPrograma(), EEstado::DeOutro);
    }

    primeira.reset();
    EXPECT_EQ(NoutroPrograma(), EEstado::DeOutro);
    segunda.reset();
    EXPECT_EQ(NoutroPrograma(), EEstado::Tomada);
}

// A program this one starts (fork and exec) gets no descriptor of the lock file nor of the
// database: it would keep the hold after this program was killed, and lock every ORVO out until it
// ended.
TEST_F(PosseEscrita, AProgramStartedByTheHolderGetsNoDescriptorOfTheLockFile) {
    const CPosseEscrita posse(base);
    ASSERT_EQ(posse.GetEstado(), EEstado::Tomada);
    struct stat ficheiro {};
    ASSERT_EQ(::stat(QFile::encodeName(trinco).constData(), &ficheiro), 0);
    struct stat baseDados {};
    ASSERT_EQ(::stat(QFile::encodeName(base).constData(), &baseDados), 0);
    char sh[] = "/bin/sh";
    char opcao[] = "-c";
    char comando[] = "read linha";
    char* argumentos[] = {sh, opcao, comando, nullptr};
    int entrada[2];
    ASSERT_EQ(::pipe(entrada), 0);
    posix_spawn_file_actions_t accoes;
    posix_spawn_file_actions_init(&accoes);
    posix_spawn_file_actions_adddup2(&accoes, entrada[0], 0);
    pid_t filho = -1;
    // It returns once the program runs: what the exec closed is closed.
    ASSERT_EQ(::posix_spawn(&filho, sh, &accoes, nullptr, argumentos, environ), 0);
    posix_spawn_file_actions_destroy(&accoes);
    ::close(entrada[0]);

    const QDir descritores(QStringLiteral("/proc/%1/fd").arg(filho));
    const QStringList nomes = descritores.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_FALSE(nomes.isEmpty());
    for (const QString& nome : nomes) {
        struct stat aberto {};
        if (::stat(QFile::encodeName(descritores.filePath(nome)).constData(), &aberto) == 0) {
            EXPECT_FALSE(aberto.st_dev == ficheiro.st_dev && aberto.st_ino == ficheiro.st_ino)
                << nome.toStdString();
            EXPECT_FALSE(aberto.st_dev == baseDados.st_dev && aberto.st_ino == baseDados.st_ino)
                << nome.toStdString();
        }
    }

    // The started program reads its line and ends.
    EXPECT_EQ(::write(entrada[1], "\n", 1), 1);
    ::close(entrada[1]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
}

namespace {

// In a child: runs as the user (root's tests only), with his own group and no other.
std::function<void()> ComoUtilizador(uid_t uid) {
    return [uid] {
        if (!PassaAUtilizador(uid))
            ::_exit(9);
    };
}

QString NomeDe(uid_t uid) {
    const struct passwd* registo = ::getpwuid(uid);
    return registo ? QString::fromLocal8Bit(registo->pw_name) : QString();
}

// Whether this process may give a child a mount of its own (root, and a system that lets it).
bool MontagensPossiveis() {
    if (::geteuid() != 0)
        return false;
    const pid_t filho = ::fork();
    if (filho == 0)
        ::_exit(::unshare(CLONE_NEWNS) == 0 &&
                        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                    ? 0
                    : 1);
    const int estado = EsperaFimDoFilho(filho);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// In a child: a mount of its own of `origem` at `alvo` (a file on a file, a folder on a folder).
std::function<void()> Montagem(const QString& origem, const QString& alvo) {
    return [origem = QFile::encodeName(origem), alvo = QFile::encodeName(alvo)] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(origem.constData(), alvo.constData(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(9);
    };
}

// Another name of the file this process holds, and what another program finds under it.
struct SNome {
    const char* nome;
    // Makes the name in the folder of the database `base`; the name the other program opens.
    std::function<QString(const QString& base, const QString& pasta)> faz;
    // What the other program does before it asks, under that name (a mount of its own).
    std::function<std::function<void()>(const QString& base, const QString& pasta)> antes;
    EEstado esperado;
};

void PrintTo(const SNome& caso, std::ostream* os) {
    *os << caso.nome;
}

class NomesDoFicheiro : public PosseEscrita, public ::testing::WithParamInterface<SNome> {};

const SNome kNomes[] = {
    {"ligacao fisica",
     [](const QString& base, const QString& pasta) {
         const QString nome = pasta + QStringLiteral("/copia.mdb");
         EXPECT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(nome).constData()), 0);
         return nome;
     },
     nullptr, EEstado::OutroNome},
    {"nome mudado",
     [](const QString& base, const QString& pasta) {
         const QString nome = pasta + QStringLiteral("/nova.mdb");
         EXPECT_TRUE(QFile::rename(base, nome));
         return nome;
     },
     nullptr, EEstado::OutroNome},
    {"montagem do ficheiro",
     [](const QString&, const QString& pasta) {
         const QString nome = pasta + QStringLiteral("/montada.mdb");
         QFile(nome).open(QIODevice::WriteOnly);
         return nome;
     },
     [](const QString& base, const QString& pasta) {
         return Montagem(base, pasta + QStringLiteral("/montada.mdb"));
     },
     EEstado::OutroNome},
    {"ligacao simbolica",
     [](const QString& base, const QString& pasta) {
         const QString nome = pasta + QStringLiteral("/atalho.mdb");
         EXPECT_TRUE(QFile::link(base, nome));
         return nome;
     },
     nullptr, EEstado::DeOutro},
    {"ponto", [](const QString&, const QString& pasta) { return pasta + QStringLiteral("/./escola.mdb"); },
     nullptr, EEstado::DeOutro},
    {"ponto ponto",
     [](const QString&, const QString& pasta) {
         QDir(pasta).mkdir(QStringLiteral("sub"));
         return pasta + QStringLiteral("/sub/../escola.mdb");
     },
     nullptr, EEstado::DeOutro},
    {"montagem da pasta",
     [](const QString&, const QString& pasta) {
         QDir(pasta).mkdir(QStringLiteral("outra"));
         return pasta + QStringLiteral("/outra/escola.mdb");
     },
     [](const QString&, const QString& pasta) { return Montagem(pasta, pasta + QStringLiteral("/outra")); },
     EEstado::DeOutro},
};

} // namespace

// Whatever name another program opens the held file by, it never writes it; under a name that keeps
// other files beside it than the holder's (SQLite's write-ahead log among them) it does not even
// read it, and says why; a name that leads to the holder's own (a link to it, another way to its
// folder) reads it, as the holder's.
TEST_P(NomesDoFicheiro, EveryNameOfTheFileSeesTheHold) {
    const SNome& caso = GetParam();
    if (caso.antes && !MontagensPossiveis())
        GTEST_SKIP() << "no mount of its own here";
    const CPosseEscrita posse(base);
    ASSERT_EQ(posse.GetEstado(), EEstado::Tomada);
    const QString nome = caso.faz(base, pasta.path());
    const COutroDetentor outro(nome, caso.antes ? caso.antes(base, pasta.path()) : std::function<void()>{});
    EXPECT_EQ(outro.Estado(), caso.esperado);
    if (caso.esperado == EEstado::OutroNome)
        EXPECT_EQ(
            outro.Aviso(),
            QStringLiteral(
                "A base de dados \"%1\" está aberta para escrita noutro programa ORVO, com outro nome do "
                "mesmo ficheiro (uma ligação a ele, o nome que tinha antes de mudar de nome, ou outra "
                "montagem dele).\nNão foi aberta: por este nome, leria o ficheiro sem as gravações que o "
                "outro programa ainda não passou para ele. Abra-a com o nome com que o outro programa a "
                "abriu, se ainda o tiver, ou depois de ele a fechar.")
                .arg(QDir::toNativeSeparators(nome)));
    else
        EXPECT_EQ(outro.Utilizador(), UtilizadorDaPosse());
    if (!caso.antes) {
        EXPECT_TRUE(CPosseEscrita::Detida(nome));
        // In this process too: the second name is not the one it holds.
        const CPosseEscrita outraNoProcesso(nome);
        EXPECT_EQ(outraNoProcesso.GetEstado(),
                  caso.esperado == EEstado::OutroNome ? EEstado::OutroNome : EEstado::Tomada);
    }
}

INSTANTIATE_TEST_SUITE_P(Nomes, NomesDoFicheiro, ::testing::ValuesIn(kNomes), NomeCaso());

// Once the holder under one name has let go, the file is free under every name: a holder under the
// second name keeps it from the first.
TEST_F(PosseEscrita, TheHoldGoesWithItsHolderWhateverTheName) {
    const QString copia = pasta.filePath(QStringLiteral("copia.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(copia).constData()), 0);
    {
        COutroDetentor primeiro(base);
        ASSERT_EQ(primeiro.Estado(), EEstado::Tomada);
        EXPECT_EQ(COutroDetentor(copia).Estado(), EEstado::OutroNome);
    }
    COutroDetentor segundo(copia);
    EXPECT_EQ(segundo.Estado(), EEstado::Tomada);
    EXPECT_EQ(COutroDetentor(base).Estado(), EEstado::OutroNome);
    EXPECT_EQ(CPosseEscrita(base, CPosseEscrita::EPedido::Consulta).GetEstado(), EEstado::OutroNome);
    EXPECT_EQ(CPosseEscrita(copia, CPosseEscrita::EPedido::Consulta).GetEstado(), EEstado::DeOutro);
}

namespace {

// A lock file left by a program that ended, of another user, and how the folder takes new files.
struct SResto {
    const char* nome;
    // The folder's permissions (a sticky folder lets nobody but a file's owner remove it).
    mode_t pasta;
    // The lock file's owner and permissions.
    uid_t dono;
    mode_t modo;
    // What the first and the second opener find.
    EEstado primeiro;
    EEstado segundo;
};

void PrintTo(const SResto& caso, std::ostream* os) {
    *os << caso.nome;
}

class RestosDeTrinco : public PosseEscrita, public ::testing::WithParamInterface<SResto> {};

constexpr uid_t kPrimeiroUtilizador = 65534; // nobody
constexpr uid_t kSegundoUtilizador = 1;      // daemon
constexpr uid_t kAntigoUtilizador = 2;       // bin

} // namespace

// A lock file nobody holds, whatever its owner and permissions, keeps no user from writing nor
// hides the one who does: the first opener writes (the old file taken over or replaced, its names
// never shown), the second reads and is told who writes. Where the old file can be neither opened
// nor replaced, nobody writes, and both are told why.
TEST_P(RestosDeTrinco, ALockFileNobodyHoldsNeitherKeepsOutNorHidesAWriter) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "other users are needed";
    const SResto& caso = GetParam();
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), caso.pasta), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0666), 0);
    {
        QFile resto(trinco);
        ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
        resto.write("velho\nantigo\n1\n");
    }
    ASSERT_EQ(::chown(QFile::encodeName(trinco).constData(), kAntigoUtilizador, kAntigoUtilizador), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(trinco).constData(), caso.modo), 0);

    COutroDetentor primeiro(base, ComoUtilizador(kPrimeiroUtilizador));
    COutroDetentor segundo(base, ComoUtilizador(kSegundoUtilizador));
    EXPECT_EQ(primeiro.Estado(), caso.primeiro) << primeiro.Aviso().toStdString();
    EXPECT_EQ(segundo.Estado(), caso.segundo) << segundo.Aviso().toStdString();
    if (caso.primeiro == EEstado::Tomada) {
        EXPECT_TRUE(primeiro.Aviso().isEmpty());
        EXPECT_EQ(segundo.Utilizador(), NomeDe(kPrimeiroUtilizador));
        EXPECT_FALSE(segundo.Aviso().contains(QStringLiteral("velho")));
    } else {
        for (const COutroDetentor* o : {&primeiro, &segundo})
            EXPECT_TRUE(o->Aviso().contains(QStringLiteral("não o pode substituir")))
                << o->Aviso().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Restos, RestosDeTrinco,
    ::testing::Values(
        SResto{"de outro utilizador 0644", 0777, kAntigoUtilizador, 0644, EEstado::Tomada, EEstado::DeOutro},
        SResto{"de outro utilizador 0600", 0777, kAntigoUtilizador, 0600, EEstado::Tomada, EEstado::DeOutro},
        SResto{"do primeiro 0600 de antes da escola ser de todos", 0777, kPrimeiroUtilizador, 0600,
               EEstado::Tomada, EEstado::DeOutro},
        SResto{"de outro utilizador numa pasta com o bit sticky", 01777, kAntigoUtilizador, 0644,
               EEstado::SemPosse, EEstado::SemPosse}),
    NomeCaso());

// A lock file left by a holder that ended says what state of the file its log starts from. An opener
// that takes it (over, or removed and made again where it may not write it) and lets go without
// having written the school gives back what it said, so that the log is still judged by it; one that
// wrote the school recorded its own state, and its lock file goes with it.
TEST_F(PosseEscrita, AnOpenerThatWroteNothingGivesBackWhatALockFileLeftBehindSaid) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "other users are needed";
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0666), 0);
    struct stat bd {};
    ASSERT_EQ(::stat(QFile::encodeName(base).constData(), &bd), 0);
    const QByteArray deixado =
        "velho\nantigo\n" + QByteArray::number(static_cast<qulonglong>(bd.st_ino)) + "\n4096 17\na assentar\n";
    struct Caso {
        const char* nome;
        mode_t modo;
        bool escreve;
        bool fica;
    };
    const Caso casos[] = {
        {"tomado, nada escrito", 0666, false, true},
        {"substituido, nada escrito", 0644, false, true},
        {"tomado, escrito", 0666, true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        {
            QFile resto(trinco);
            ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
            resto.write(deixado);
        }
        ASSERT_EQ(::chown(QFile::encodeName(trinco).constData(), kAntigoUtilizador, kAntigoUtilizador), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(trinco).constData(), caso.modo), 0);
        {
            CComoOutroUtilizador outro;
            CPosseEscrita posse(base);
            ASSERT_EQ(posse.GetEstado(), EEstado::Tomada) << posse.Aviso().toStdString();
            if (caso.escreve) {
                EXPECT_TRUE(CPosseEscrita::RegistaLinhas(static_cast<std::uint64_t>(bd.st_dev),
                                                         static_cast<std::uint64_t>(bd.st_ino), "8192 18\n",
                                                         false));
            }
        }
        EXPECT_EQ(QFileInfo::exists(trinco), caso.fica);
        if (caso.fica) {
            QFile resto(trinco);
            ASSERT_TRUE(resto.open(QIODevice::ReadOnly));
            EXPECT_EQ(resto.readAll(), deixado);
            const std::optional<QList<QByteArray>> linhas = CPosseEscrita::LinhasDeixadas(base);
            ASSERT_TRUE(linhas.has_value());
            EXPECT_EQ(linhas->value(3), "4096 17");
        }
        QFile::remove(trinco);
    }
}

// Two users who start at once never both write: over and over, with no lock file and with one
// that nobody holds, exactly one takes the hold and the other is told it is his.
TEST_F(PosseEscrita, TwoUsersStartingAtOnceNeverBothWrite) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "other users are needed";
    for (int volta = 0; volta < 60; ++volta) {
        SCOPED_TRACE(volta);
        QTemporaryDir pastaVolta;
        ASSERT_TRUE(pastaVolta.isValid());
        const QString escola = pastaVolta.filePath(QStringLiteral("escola.mdb"));
        {
            QFile f(escola);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("escola");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(pastaVolta.path()).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(escola).constData(), 0666), 0);
        if (volta % 2 == 1) {
            const QByteArray resto = QFile::encodeName(escola) + CPosseEscrita::kSufixo;
            QFile f(QFile::decodeName(resto));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(::chown(resto.constData(), kAntigoUtilizador, kAntigoUtilizador), 0);
        }
        int partida[2];
        ASSERT_EQ(::pipe(partida), 0);
        const auto espera = [&](uid_t uid) {
            return [uid, fecha = partida[1]] {
                ::close(fecha);
                ComoUtilizador(uid)();
            };
        };
        COutroDetentor um(escola, espera(kPrimeiroUtilizador), partida[0]);
        COutroDetentor outro(escola, espera(kSegundoUtilizador), partida[0]);
        ::close(partida[0]);
        ::close(partida[1]);
        std::array<EEstado, 2> estados{um.Estado().value_or(EEstado::Livre),
                                       outro.Estado().value_or(EEstado::Livre)};
        std::sort(estados.begin(), estados.end());
        ASSERT_EQ(estados, (std::array<EEstado, 2>{EEstado::Tomada, EEstado::DeOutro}))
            << um.Aviso().toStdString() << '|' << outro.Aviso().toStdString();
        const COutroDetentor& leitor = um.Estado() == EEstado::DeOutro ? um : outro;
        EXPECT_EQ(leitor.Utilizador(), NomeDe(&leitor == &um ? kSegundoUtilizador : kPrimeiroUtilizador));
    }
}

// A second name of a file this process holds is refused here too: its files beside it are not the
// ones the process writes through.
TEST_F(PosseEscrita, AFileHeldUnderOneNameIsNotHeldAgainUnderAnother) {
    const QString copia = pasta.filePath(QStringLiteral("copia.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(copia).constData()), 0);
    const CPosseEscrita posse(base);
    ASSERT_EQ(posse.GetEstado(), EEstado::Tomada);
    const CPosseEscrita outra(copia);
    EXPECT_EQ(outra.GetEstado(), EEstado::OutroNome);
    EXPECT_FALSE(outra.IsEscrita());
    const CPosseEscrita mesma(pasta.filePath(QStringLiteral("./escola.mdb")));
    EXPECT_EQ(mesma.GetEstado(), EEstado::Tomada);
}

namespace {

// What a round of simultaneous starts finds beside the school: a lock file left by a program that
// ended (its owner and permissions, and which file its names say), as a crash leaves it.
struct SRestoCorrida {
    // The owner: kPrimeiro is the first opener himself.
    uid_t dono;
    mode_t modo;
    enum EInode { DaEscola, Antigo } inode;
};

// Several users who start the same school at once, round after round, with a file system that
// refuses what `recusas` says.
struct SCorrida {
    const char* nome;
    std::optional<SRestoCorrida> resto;
    int abridores;
    int recusas = 0;
};

void PrintTo(const SCorrida& caso, std::ostream* os) {
    *os << caso.nome;
}

constexpr uid_t kAbridores[] = {65534, 1, 3}; // nobody, daemon, sys
constexpr uid_t kPrimeiro = 65534;

// Who the losers of the rounds were told holds the school.
struct SContagem {
    int nomeados = 0;
    int semNome = 0;
};

// Rounds of `caso.abridores` users started at once on a school of its own in `pasta`, each round
// waiting for the end of every opener: exactly one writes, and every other reads and is told the
// true holder or that he cannot be named; never another name, another database, or the names of
// the program that left the lock file.
void CorreVoltas(const QString& pasta, const SCorrida& caso, int voltas, SContagem& contagem) {
    for (int volta = 0; volta < voltas && !::testing::Test::HasFatalFailure(); ++volta) {
        SCOPED_TRACE(volta);
        QTemporaryDir pastaVolta(pasta + QStringLiteral("/voltaXXXXXX"));
        ASSERT_TRUE(pastaVolta.isValid());
        ::chmod(QFile::encodeName(pasta).constData(), 0755);
        const QString escola = pastaVolta.filePath(QStringLiteral("escola.mdb"));
        {
            QFile f(escola);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("escola");
        }
        ::chmod(QFile::encodeName(pastaVolta.path()).constData(), 0777);
        ::chmod(QFile::encodeName(escola).constData(), 0666);
        if (caso.resto) {
            const QByteArray resto = QFile::encodeName(escola) + CPosseEscrita::kSufixo;
            struct stat bd {};
            ASSERT_EQ(::stat(QFile::encodeName(escola).constData(), &bd), 0);
            QFile f(QFile::decodeName(resto));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("velho\nantigo\n" +
                    QByteArray::number(caso.resto->inode == SRestoCorrida::DaEscola
                                           ? static_cast<qulonglong>(bd.st_ino)
                                           : static_cast<qulonglong>(bd.st_ino) + 1) +
                    '\n');
            f.close();
            // Where the file system keeps one owner and mode for every file, they stay.
            ::chown(resto.constData(), caso.resto->dono, caso.resto->dono);
            ::chmod(resto.constData(), caso.resto->modo);
        }
        int partida[2];
        ASSERT_EQ(::pipe(partida), 0);
        std::vector<std::unique_ptr<COutroDetentor>> abridores;
        for (int i = 0; i < caso.abridores; ++i)
            abridores.push_back(std::make_unique<COutroDetentor>(
                escola,
                [uid = kAbridores[i], fecha = partida[1]] {
                    ::close(fecha);
                    ComoUtilizador(uid)();
                },
                partida[0]));
        ::close(partida[0]);
        ::close(partida[1]);
        const auto escritor = std::find_if(abridores.begin(), abridores.end(),
                                           [](const auto& a) { return a->Estado() == EEstado::Tomada; });
        QStringList ditos;
        for (const auto& a : abridores)
            ditos << a->Aviso();
        ASSERT_NE(escritor, abridores.end()) << ditos.join(QLatin1Char('|')).toStdString();
        const QString nomeEscritor = NomeDe(kAbridores[escritor - abridores.begin()]);
        for (const auto& a : abridores) {
            if (a == *escritor)
                continue;
            ASSERT_EQ(a->Estado(), EEstado::DeOutro) << a->Aviso().toStdString();
            if (a->Utilizador().isEmpty())
                ++contagem.semNome;
            else
                ++contagem.nomeados;
            EXPECT_TRUE(a->Utilizador().isEmpty() || a->Utilizador() == nomeEscritor)
                << a->Aviso().toStdString();
            EXPECT_FALSE(a->Aviso().contains(QStringLiteral("velho"))) << a->Aviso().toStdString();
        }
    }
}

class Corridas : public PosseEscrita, public ::testing::WithParamInterface<SCorrida> {};

} // namespace

// Users who start one school at once while a lock file left by a program that ended lies beside
// it (the first opener's own 0600 one from before the school was shared, another's that nobody but
// him may read, a third user's naming the school, or an older file restored since), and on a file
// system without hard links: over hundreds of rounds, exactly one writes and each of the others
// reads, told the writer or that the writer cannot be named; nobody is sent away with another name
// or another database, nor told the names of the program that ended.
TEST_P(Corridas, UsersStartingAtOnceAreToldTheTrueHolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "other users are needed";
    const CRecusas recusas(GetParam().recusas);
    SContagem contagem;
    CorreVoltas(pasta.path(), GetParam(), 200, contagem);
    std::cout << "readers told the writer: " << contagem.nomeados
              << ", told it cannot be named: " << contagem.semNome << '\n';
}

INSTANTIATE_TEST_SUITE_P(
    Restos, Corridas,
    ::testing::Values(SCorrida{"0600 do primeiro de antes da escola ser de todos, dois",
                               SRestoCorrida{kPrimeiro, 0600, SRestoCorrida::DaEscola}, 2},
                      SCorrida{"0600 do primeiro de antes da escola ser de todos, tres",
                               SRestoCorrida{kPrimeiro, 0600, SRestoCorrida::DaEscola}, 3},
                      SCorrida{"0600 de outro utilizador, tres",
                               SRestoCorrida{kAntigoUtilizador, 0600, SRestoCorrida::DaEscola}, 3},
                      SCorrida{"0666 de outro com o inode da escola, dois",
                               SRestoCorrida{kAntigoUtilizador, 0666, SRestoCorrida::DaEscola}, 2},
                      SCorrida{"0666 de outro com o inode da escola, tres",
                               SRestoCorrida{kAntigoUtilizador, 0666, SRestoCorrida::DaEscola}, 3},
                      SCorrida{"0666 de outro com um inode antigo, dois",
                               SRestoCorrida{kAntigoUtilizador, 0666, SRestoCorrida::Antigo}, 2},
                      SCorrida{"0666 de outro com um inode antigo, tres",
                               SRestoCorrida{kAntigoUtilizador, 0666, SRestoCorrida::Antigo}, 3},
                      SCorrida{"sem resto sem ligacoes, tres", std::nullopt, 3,
                               CPosseEscrita::RecusaLigacoes},
                      SCorrida{"0644 de outro sem ligacoes, tres",
                               SRestoCorrida{kAntigoUtilizador, 0644, SRestoCorrida::DaEscola}, 3,
                               CPosseEscrita::RecusaLigacoes},
                      SCorrida{"0666 de outro com o inode da escola sem ligacoes, tres",
                               SRestoCorrida{kAntigoUtilizador, 0666, SRestoCorrida::DaEscola}, 3,
                               CPosseEscrita::RecusaLigacoes}),
    NomeCaso());

// A lock file removed by hand while its holder writes: the next program by that name reads the
// school and is told that the holder cannot be named (not that it has another name); another name
// of the file is still refused, and once the holder has let go the next program writes.
TEST_F(PosseEscrita, ALockFileRemovedWhileHeldLeavesTheHolderUnnamed) {
    const QString copia = pasta.filePath(QStringLiteral("copia.mdb"));
    ASSERT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(copia).constData()), 0);
    COutroDetentor detentor(base);
    ASSERT_EQ(detentor.Estado(), EEstado::Tomada);
    ASSERT_TRUE(QFile::remove(trinco));

    const COutroDetentor segundo(base);
    EXPECT_EQ(segundo.Estado(), EEstado::DeOutro);
    EXPECT_EQ(segundo.Aviso(),
              QStringLiteral("A base de dados \"%1\" está aberta para escrita noutro programa ORVO, de um "
                             "utilizador e computador que não se podem saber.\nFoi aberta só para leitura: "
                             "nenhuma alteração pode ser gravada nela.")
                  .arg(QDir::toNativeSeparators(base)));
    EXPECT_EQ(CPosseEscrita(base, CPosseEscrita::EPedido::Consulta).GetEstado(), EEstado::DeOutro);
    EXPECT_EQ(COutroDetentor(copia).Estado(), EEstado::OutroNome);
    EXPECT_EQ(CPosseEscrita(copia, CPosseEscrita::EPedido::Consulta).GetEstado(), EEstado::OutroNome);

    detentor.Larga();
    EXPECT_EQ(COutroDetentor(base).Estado(), EEstado::Tomada);

    // In the holder's own process, a second open by its name shares the hold.
    const CPosseEscrita posse(base);
    ASSERT_EQ(posse.GetEstado(), EEstado::Tomada);
    ASSERT_TRUE(QFile::remove(trinco));
    EXPECT_EQ(CPosseEscrita(base).GetEstado(), EEstado::Tomada);
    EXPECT_EQ(CPosseEscrita(base, CPosseEscrita::EPedido::Consulta).GetEstado(), EEstado::Tomada);
    EXPECT_EQ(CPosseEscrita(copia).GetEstado(), EEstado::OutroNome);
}

// Where the file system keeps no locks, the school is read only and the user is told that, not
// that the lock file could not be made; none is left behind.
TEST_F(PosseEscrita, WithoutLocksTheCauseSaidIsTheRefusedLock) {
    const CRecusas recusas(CPosseEscrita::RecusaTrincos);
    const COutroDetentor outro(base);
    EXPECT_EQ(outro.Estado(), EEstado::SemPosse);
    EXPECT_EQ(
        outro.Aviso(),
        QStringLiteral("A base de dados \"%1\" não pôde ser marcada como aberta para escrita: o sistema "
                       "de ficheiros da pasta da base de dados não aceita trincos, e sem essa marca "
                       "outro programa ORVO poderia escrever nela ao mesmo tempo.\nFoi aberta só para "
                       "leitura: nenhuma alteração pode ser gravada nela.")
            .arg(QDir::toNativeSeparators(base)));
    EXPECT_FALSE(QFileInfo::exists(trinco));
}

namespace {

// A command's end; false when it could not run or ended with an error. Its output in `saida`.
bool Corre(const QString& programa, const QStringList& argumentos, QString* saida = nullptr) {
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(-1) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0)
        return false;
    if (saida)
        *saida = QString::fromLocal8Bit(processo.readAllStandardOutput()).trimmed();
    return true;
}

// An exFAT file system of its own, as on a USB stick: an image on a loop device, mounted with the
// FUSE driver (exfatprogs, exfat-fuse); unmounted with the object. `motivo` says why there is none.
class CExFat {
public:
    CExFat() {
        if (::geteuid() != 0) {
            motivo = "only root may mount";
            return;
        }
        const QString imagem = m_Pasta.filePath(QStringLiteral("imagem"));
        ponto = m_Pasta.filePath(QStringLiteral("pen"));
        QDir(m_Pasta.path()).mkdir(QStringLiteral("pen"));
        // Other users reach the stick.
        ::chmod(QFile::encodeName(m_Pasta.path()).constData(), 0755);
        if (!QFile(imagem).open(QIODevice::WriteOnly) || !QFile(imagem).resize(64 << 20) ||
            !Corre(QStringLiteral("mkfs.exfat"), {imagem})) {
            motivo = "no exFAT image could be made (mkfs.exfat, from exfatprogs)";
            return;
        }
        if (!Corre(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), imagem},
                   &m_sDisco)) {
            motivo = "no loop device here";
            return;
        }
        if (!Corre(QStringLiteral("mount.exfat-fuse"), {m_sDisco, ponto})) {
            motivo = "exFAT could not be mounted (mount.exfat-fuse, from exfat-fuse, and /dev/fuse)";
            return;
        }
        m_bMontado = true;
    }
    ~CExFat() {
        if (m_bMontado)
            Corre(QStringLiteral("umount"), {ponto});
        if (!m_sDisco.isEmpty())
            Corre(QStringLiteral("losetup"), {QStringLiteral("-d"), m_sDisco});
    }
    CExFat(const CExFat&) = delete;
    CExFat& operator=(const CExFat&) = delete;

    bool Montado() const { return m_bMontado; }

    std::string motivo;
    QString ponto;

private:
    QTemporaryDir m_Pasta;
    QString m_sDisco;
    bool m_bMontado = false;
};

} // namespace

// A school on an exFAT stick (no hard links, no file without a name, every file of one owner and
// mode) is held as anywhere else: written by the first program, which is not told that it may lose
// the hold; read by the second, told who writes; a lock file left by a killed holder is taken over;
// and users starting at once are told the true holder.
TEST(PosseEmExFat, ASchoolOnAStickIsWrittenAndHeld) {
    const CExFat pen;
    if (!pen.Montado())
        GTEST_SKIP() << pen.motivo;
    const QString escola = pen.ponto + QStringLiteral("/escola.mdb");
    {
        QFile f(escola);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("escola");
    }
    {
        COutroDetentor primeiro(escola);
        ASSERT_EQ(primeiro.Estado(), EEstado::Tomada) << primeiro.Aviso().toStdString();
        {
            const COutroDetentor segundo(escola, ComoUtilizador(kAbridores[1]));
            EXPECT_EQ(segundo.Estado(), EEstado::DeOutro);
            EXPECT_EQ(segundo.Utilizador(), UtilizadorDaPosse());
        }
        primeiro.Morre();
    }
    EXPECT_TRUE(QFileInfo::exists(escola + QLatin1String(CPosseEscrita::kSufixo)));
    {
        const COutroDetentor terceiro(escola, ComoUtilizador(kAbridores[1]));
        EXPECT_EQ(terceiro.Estado(), EEstado::Tomada) << terceiro.Aviso().toStdString();
        EXPECT_EQ(COutroDetentor(escola).Utilizador(), NomeDe(kAbridores[1]));
    }
    EXPECT_FALSE(QFileInfo::exists(escola + QLatin1String(CPosseEscrita::kSufixo)));
    SContagem contagem;
    CorreVoltas(pen.ponto, SCorrida{"exFAT", SRestoCorrida{kPrimeiro, 0600, SRestoCorrida::DaEscola}, 3}, 100,
                contagem);
    std::cout << "on exFAT, readers told the writer: " << contagem.nomeados
              << ", told it cannot be named: " << contagem.semNome << '\n';
}
