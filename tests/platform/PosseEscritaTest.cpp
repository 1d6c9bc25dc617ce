// The hold of a database file for writing, between programs (child processes, support/
// OutroDetentor.h) and inside one: a second program finds the file held and by whom, a holder that
// ends (released or killed) leaves it free, a process holds a file once however many times it
// opens it, and only "cannot tell" comes of a lock file this user cannot open.
#include "platform/PosseEscrita.h"

#include "support/NomeCaso.h"
#include "support/OutroDetentor.h"
#include "support/OutroUtilizador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// How the first program ends: closing the file, or killed with it open.
struct SFimDetentor {
    const char* nome;
    bool morre;
};

void PrintTo(const SFimDetentor& fim, std::ostream* os) {
    *os << fim.nome;
}

class PosseEntreProgramas : public PosseEscrita, public ::testing::WithParamInterface<SFimDetentor> {};

} // namespace

// The second program is told who holds the file, and takes it once the first has ended, whether
// it closed the file or was killed (its lock file left behind holds nobody).
TEST_P(PosseEntreProgramas, TheSecondSeesWhoHoldsItAndTakesItOnceTheFirstHasEnded) {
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

INSTANTIATE_TEST_SUITE_P(Fins, PosseEntreProgramas,
                         ::testing::Values(SFimDetentor{"fecha", false},
                                           SFimDetentor{"morto com SIGKILL", true}),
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

    // Another description of the lock file, opened and closed: a POSIX lock would go with it.
    const int fd = ::open(QFile::encodeName(trinco).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(NoutroPrograma(), EEstado::DeOutro);

    primeira.reset();
    EXPECT_EQ(NoutroPrograma(), EEstado::DeOutro);
    segunda.reset();
    EXPECT_EQ(NoutroPrograma(), EEstado::Tomada);
}

// A program this one starts (fork and exec) gets no descriptor of the lock file: it would keep
// the hold after this program was killed, and lock every ORVO out until it ended.
TEST_F(PosseEscrita, AProgramStartedByTheHolderGetsNoDescriptorOfTheLockFile) {
    const CPosseEscrita posse(base);
    ASSERT_EQ(posse.GetEstado(), EEstado::Tomada);
    struct stat ficheiro {};
    ASSERT_EQ(::stat(QFile::encodeName(trinco).constData(), &ficheiro), 0);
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
        }
    }

    // The started program reads its line and ends.
    EXPECT_EQ(::write(entrada[1], "\n", 1), 1);
    ::close(entrada[1]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
}

// A lock file this user cannot open for writing: a holder is still seen through a descriptor that
// only reads; without one, "cannot tell", never "free". As root every file opens: another user
// asks.
TEST_F(PosseEscrita, ALockFileThisUserCannotWriteTellsAHolderOrNothing) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is needed";
    const auto leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto entrada = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(pasta.path(), leitura | entrada | QFileDevice::WriteOwner);
    QFile::setPermissions(base, leitura | QFileDevice::WriteOwner | QFileDevice::WriteOther);
    {
        COutroDetentor detentor(base);
        ASSERT_EQ(detentor.Estado(), EEstado::Tomada);
        QFile::setPermissions(trinco, leitura);
        CComoOutroUtilizador outro;
        const CPosseEscrita posse(base);
        EXPECT_EQ(posse.GetEstado(), EEstado::DeOutro);
        EXPECT_FALSE(posse.GetUtilizador().isEmpty());
    }
    // Left behind by a killed holder, unreadable to the other user.
    {
        COutroDetentor detentor(base);
        ASSERT_EQ(detentor.Estado(), EEstado::Tomada);
        detentor.Morre();
    }
    QFile::setPermissions(trinco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    CComoOutroUtilizador outro;
    const CPosseEscrita posse(base);
    EXPECT_EQ(posse.GetEstado(), EEstado::Incerta);
    EXPECT_EQ(
        posse.Aviso(),
        QStringLiteral("A base de dados \"%1\" foi aberta para escrita, mas outro programa pode estar a "
                       "escrever nela: o ficheiro \"%2\", que o diria, não pode ser aberto para escrita "
                       "por este utilizador.")
            .arg(QDir::toNativeSeparators(base), QDir::toNativeSeparators(trinco)));
}
