// The store that opens a school file for writing holds it (CPosseEscrita) in the default set-up: a
// store opened while another ORVO holds the file (a child process, support/OutroDetentor.h) reads
// it and says who holds it; the multi-user set-up takes no hold. The hold never disturbs SQLite's
// own locks: another process sees both, whatever the holder does with descriptors and holds of
// the file meanwhile.
#include "StoreFixture.h"

#include "db/ADODatabase.h"
#include "model/Epoca.h"
#include "platform/PosseEscrita.h"
#include "support/BytesDaBase.h"
#include "support/NomeCaso.h"
#include "support/OutroDetentor.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using EEstado = CPosseEscrita::EEstado;

class PosseStore : public StoreFixture {
protected:
    QByteArray Bytes() const { return BytesDaBase(school.path); }
};

// What another process sees of the file: the hold, and SQLite's locks, asked with F_GETLK (which
// takes none) by a child that only makes system calls.
enum : int {
    VistaDetida = 1,
    VistoTrincoBase = 2,    // a lock on SQLite's lock bytes of the database file
    VistaMarcaLeitura = 4,  // a reader's mark in the "-shm" (bytes 123 to 127)
    VistoTrincoEscrita = 8, // the writer's lock in the "-shm" (byte 120), written
};

int VeNoutroProcesso(const QString& base) {
    const QByteArray nome = QFile::encodeName(base);
    const QByteArray trinco = nome + CPosseEscrita::kSufixo;
    const pid_t filho = ::fork();
    if (filho == 0) {
        const auto pergunta = [](const QByteArray& ficheiro, int comando, off_t inicio, off_t tamanho) {
            const int fd = ::open(ficheiro.constData(), O_RDONLY | O_CLOEXEC);
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            f.l_start = inicio;
            f.l_len = tamanho;
            const short tipo = fd >= 0 && ::fcntl(fd, comando, &f) == 0 ? f.l_type : short(F_UNLCK);
            if (fd >= 0)
                ::close(fd);
            return tipo;
        };
        int visto = 0;
        if (pergunta(trinco, F_OFD_GETLK, 0, 0) != F_UNLCK)
            visto |= VistaDetida;
        if (pergunta(nome, F_GETLK, 0x40000000, 512) != F_UNLCK)
            visto |= VistoTrincoBase;
        if (pergunta(nome + "-shm", F_GETLK, 123, 5) != F_UNLCK)
            visto |= VistaMarcaLeitura;
        if (pergunta(nome + "-shm", F_GETLK, 120, 1) == F_WRLCK)
            visto |= VistoTrincoEscrita;
        ::_exit(visto);
    }
    int estado = 0;
    while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// What the holder does before it is looked at.
struct SPassoDetentor {
    const char* nome;
    std::function<void(std::unique_ptr<TabHora>& tab, const QString& base)> faz;
};

void PrintTo(const SPassoDetentor& passo, std::ostream* os) {
    *os << passo.nome;
}

class PosseETrincos : public PosseStore, public ::testing::WithParamInterface<SPassoDetentor> {};

} // namespace

// A second store while another ORVO holds the file: read only, with the notice of who holds it,
// its writes refused and the file as it was.
TEST_F(PosseStore, ASecondStoreOnAHeldFileReadsItAndSaysWhoHoldsIt) {
    school.db->Close();
    COutroDetentor outro(school.path);
    ASSERT_EQ(outro.Estado(), EEstado::Tomada);
    const QByteArray antes = Bytes();
    {
        auto tab = Abre();
        ASSERT_NE(tab->GetEpoca(), nullptr);
        EXPECT_FALSE(tab->GetDatabase()->IsWritable());
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_TRUE(recorder->errors[0].startsWith(
            QStringLiteral("A base de dados \"%1\" está aberta para escrita pelo utilizador: ")
                .arg(school.path)))
            << recorder->errors[0].toStdString();
        EXPECT_EQ(recorder->icons, QList<int>{MB_ICONINFORMATION});
        recorder->errors.clear();
        EXPECT_FALSE(tab->GravaSolucaoEpoca(1));
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral(
                                "Impossivel gravar.  A base de dados está aberta só para leitura.")});
    }
    EXPECT_EQ(Bytes(), antes);
    // The holder gone, the next store writes.
    outro.Larga();
    recorder->errors.clear();
    auto tab = Abre();
    EXPECT_TRUE(tab->GetDatabase()->IsWritable());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(COutroDetentor(school.path).Estado(), EEstado::DeOutro);
}

// With the coordination server the file is shared as before: no hold is taken or asked for.
TEST_F(PosseStore, TheMultiUserSetUpTakesNoHold) {
    school.db->Close();
    COutroDetentor outro(school.path);
    ASSERT_EQ(outro.Estado(), EEstado::Tomada);
    TabHora tab(school.path, QDir::tempPath(), true);
    EXPECT_TRUE(tab.GetDatabase()->IsWritable());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    outro.Larga();
    EXPECT_EQ(COutroDetentor(school.path).Estado(), EEstado::Tomada);
}

// After each step of the holder, another process sees the hold and, during a read and a write of
// the holder, SQLite's locks.
TEST_P(PosseETrincos, AnotherProcessSeesTheHoldAndSQLitesLocks) {
    school.db->Close();
    auto tab = Abre();
    ASSERT_TRUE(tab->GetDatabase()->IsWritable());
    GetParam().faz(tab, school.path);
    ASSERT_NE(tab, nullptr);
    sqlite3* ligacao = tab->GetDatabase()->GetHandle();

    ASSERT_EQ(sqlite3_exec(ligacao, "BEGIN; SELECT count(*) FROM Epocas;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(VeNoutroProcesso(school.path) & (VistaDetida | VistoTrincoBase | VistaMarcaLeitura),
              VistaDetida | VistoTrincoBase | VistaMarcaLeitura);
    ASSERT_EQ(sqlite3_exec(ligacao, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    ASSERT_EQ(sqlite3_exec(ligacao, "BEGIN IMMEDIATE; UPDATE Definicoes SET Versao=Versao;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    EXPECT_EQ(VeNoutroProcesso(school.path) & (VistaDetida | VistoTrincoBase | VistoTrincoEscrita),
              VistaDetida | VistoTrincoBase | VistoTrincoEscrita);
    ASSERT_EQ(sqlite3_exec(ligacao, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Passos, PosseETrincos,
    ::testing::Values(SPassoDetentor{"aberta", [](std::unique_ptr<TabHora>&, const QString&) {}},
                      SPassoDetentor{"descritor do trinco aberto e fechado",
                                     [](std::unique_ptr<TabHora>&, const QString& base) {
                                         const QByteArray trinco =
                                             QFile::encodeName(base) + CPosseEscrita::kSufixo;
                                         ::close(::open(trinco.constData(), O_RDWR | O_CLOEXEC));
                                     }},
                      // A second connection of SQLite's own, with its descriptor of the database file.
                      SPassoDetentor{"outra abertura no processo, fechada",
                                     [](std::unique_ptr<TabHora>&, const QString& base) {
                                         TabHora outra(base, QDir::tempPath());
                                         EXPECT_TRUE(outra.GetDatabase()->IsWritable());
                                     }},
                      SPassoDetentor{"largada e tomada outra vez",
                                     [](std::unique_ptr<TabHora>& tab, const QString& base) {
                                         tab.reset();
                                         tab = std::make_unique<TabHora>(base, QDir::tempPath());
                                     }}),
    NomeCaso());
