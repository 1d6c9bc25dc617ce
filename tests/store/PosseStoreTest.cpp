// The store that opens a school file for writing holds it (CPosseEscrita) in the default set-up: a
// store opened while another ORVO holds the file (a child process, support/OutroDetentor.h) reads
// it and says who holds it; the multi-user set-up takes no hold. The hold never disturbs SQLite's
// own locks: another process sees both, whatever the holder does with descriptors and holds of
// the file meanwhile.
#include "OrvoEscritor.h"
#include "StoreFixture.h"

#include "db/ADODatabase.h"
#include "model/Epoca.h"
#include "platform/PosseEscrita.h"
#include "platform/UserException.h"
#include "support/BytesDaBase.h"
#include "support/NomeCaso.h"
#include "support/OutroDetentor.h"
#include "support/OutroPrograma.h"
#include "support/OutroUtilizador.h"
#include "support/ProcessoFilho.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <tuple>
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
    VistoByteDaPosse = 16,  // the hold's byte of the database file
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
        if (pergunta(nome, F_OFD_GETLK, CPosseEscrita::kByteBase, 1) != F_UNLCK)
            visto |= VistoByteDaPosse;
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
        EXPECT_EQ(Caixas(),
                  QStringList{QStringLiteral("Impossivel gravar.  A base de dados está aberta só para "
                                             "leitura: o utilizador: %1, no computador: %2, tem-na "
                                             "aberta para escrita noutro programa ORVO.")
                                  .arg(UtilizadorDaPosse(), ComputadorDaPosse())});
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
    EXPECT_EQ(VeNoutroProcesso(school.path) &
                  (VistaDetida | VistoTrincoBase | VistaMarcaLeitura | VistoByteDaPosse),
              VistaDetida | VistoTrincoBase | VistaMarcaLeitura | VistoByteDaPosse);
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
                      // Asked about while its connection has it open: a descriptor of the database
                      // file is opened to ask, and kept until the connection closes.
                      SPassoDetentor{
                          "perguntada com a ligacao aberta",
                          [](std::unique_ptr<TabHora>&, const QString& base) {
                              EXPECT_TRUE(CPosseEscrita::Detida(base));
                              EXPECT_EQ(CPosseEscrita(base, CPosseEscrita::EPedido::Consulta).GetEstado(),
                                        EEstado::Tomada);
                          }},
                      // Another name of the file refused, its question asked through the file.
                      SPassoDetentor{"outro nome recusado",
                                     [](std::unique_ptr<TabHora>&, const QString& base) {
                                         const QString copia = base + QStringLiteral(".copia");
                                         ASSERT_EQ(::link(QFile::encodeName(base).constData(),
                                                          QFile::encodeName(copia).constData()),
                                                   0);
                                         EXPECT_THROW(TabHora(copia, QDir::tempPath()), CUserException);
                                     }},
                      SPassoDetentor{"largada e tomada outra vez",
                                     [](std::unique_ptr<TabHora>& tab, const QString& base) {
                                         tab.reset();
                                         tab = std::make_unique<TabHora>(base, QDir::tempPath());
                                     }}),
    NomeCaso());

// The reader of a file another ORVO holds reads it again when it opens a term, the open one
// included: it sees what the holder saved, and is told whose the file is while it cannot write it;
// once the holder has let go it is told how to write, and the next open takes the hold and writes.
TEST_F(PosseStore, TheReaderReadsWhatIsSavedAndWritesOnceTheHolderHasLetGo) {
    school.db->Close();
    COrvoEscritor escritor(school.path);
    ASSERT_TRUE(escritor.Escrita());
    auto tab = Abre();
    ASSERT_FALSE(tab->GetDatabase()->IsWritable());
    ASSERT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 30);
    ASSERT_EQ(tab->GetTurmaHorario(QStringLiteral("7A"))->GetNumAulas(), 0);
    recorder->errors.clear();

    ASSERT_TRUE(escritor.Grava("UPDATE Salas SET Capacidade=40 WHERE Sigla='S1'"));
    ASSERT_TRUE(
        escritor.Grava("INSERT INTO Aulas (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, "
                       "Sala, Fixa) VALUES (1, '7A', 'MAT', 'Teo', 0, 2, 3, 'S1', 0)"));
    tab->LeDeNovo(1);
    EXPECT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 40);
    EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A"))->GetNumAulas(), 1);
    EXPECT_FALSE(tab->GetDatabase()->IsWritable());
    EXPECT_TRUE(recorder->errors.isEmpty()) << "the reader is not told again what its title says";
    EXPECT_FALSE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral("Impossivel gravar.  A base de dados está aberta só para "
                                         "leitura: o utilizador: %1, no computador: %2, tem-na aberta "
                                         "para escrita noutro programa ORVO.")
                              .arg(UtilizadorDaPosse(), ComputadorDaPosse())});

    escritor.Fecha();
    recorder->errors.clear();
    EXPECT_FALSE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral(
                  "Impossivel gravar.  A base de dados está aberta só para leitura, mas o programa ORVO "
                  "que a tinha aberta para escrita já a fechou: abra a época de novo (Época > Abrir) "
                  "para a ler outra vez e poder gravar nela.")});

    recorder->errors.clear();
    tab->LeDeNovo(1);
    ASSERT_TRUE(tab->GetDatabase()->IsWritable());
    EXPECT_EQ(tab->GetSoLeitura(), TabHora::ESoLeitura::Nao);
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral("A base de dados \"%1\" já não está aberta noutro programa ORVO: "
                                         "foi lida de novo e aberta para escrita.")
                              .arg(school.path)});
    EXPECT_EQ(COutroDetentor(school.path).Estado(), EEstado::DeOutro);
    EXPECT_TRUE(tab->GravaSolucaoEpoca(1));
}

namespace {

// Another name of the file than the holder's, and what a store opened by it does.
struct SNomeStore {
    const char* nome;
    // Makes the name beside the database `base`.
    std::function<QString(const QString& base)> faz;
    // The store opens it (else it is refused, and reads nothing).
    bool abre;
};

void PrintTo(const SNomeStore& caso, std::ostream* os) {
    *os << caso.nome;
}

class NomesStore : public PosseStore, public ::testing::WithParamInterface<std::tuple<SNomeStore, bool>> {};

const SNomeStore kNomesStore[] = {
    {"ligacao fisica",
     [](const QString& base) {
         const QString nome = base + QStringLiteral(".copia");
         EXPECT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(nome).constData()), 0);
         return nome;
     },
     false},
    {"nome mudado",
     [](const QString& base) {
         const QString nome = base + QStringLiteral(".nova");
         EXPECT_TRUE(QFile::rename(base, nome));
         return nome;
     },
     false},
    {"ligacao simbolica",
     [](const QString& base) {
         const QString nome = base + QStringLiteral(".atalho");
         EXPECT_TRUE(QFile::link(base, nome));
         return nome;
     },
     true},
};

} // namespace

// While another ORVO holds the file and has commits of its own in its write-ahead log (a reader in
// the middle of a read keeps it from folding them into the file), a store opened by another name of
// the file neither writes nor reads it (it would read the file without the holder's log), whether
// its user may write the file or not; a link to the holder's name reads the holder's latest commit.
TEST_P(NomesStore, AnotherNameOfAHeldFileIsNeitherReadNorWritten) {
    const auto& [caso, soLeitura] = GetParam();
    if (soLeitura && ::geteuid() != 0)
        GTEST_SKIP() << "another user is needed";
    school.db->Close();
    COrvoEscritor escritor(school.path);
    ASSERT_TRUE(escritor.Escrita());
    COutroPrograma leitor(school.path, "BEGIN; SELECT count(*) FROM Salas;");
    ASSERT_TRUE(leitor.Pronto());
    ASSERT_TRUE(escritor.Grava("UPDATE Salas SET Capacidade=41 WHERE Sigla='S1'"));
    ASSERT_GT(QFileInfo(school.path + QStringLiteral("-wal")).size(), 0);
    const QString nome = caso.faz(school.path);
    const QString pasta = QFileInfo(school.path).absolutePath();
    if (soLeitura) {
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(nome).constData(), 0644), 0);
    }
    // Opened, it reads the holder's latest commit; refused, it says why.
    ComoUtilizadorNoFilho(soLeitura ? 65534 : ::geteuid(), [&] {
        try {
            TabHora tab(nome, QDir::tempPath());
            return caso.abre && !tab.GetDatabase()->IsWritable() &&
                           tab.GetSala(QStringLiteral("S1"))->GetCapacidade() == 41
                       ? 0
                       : 3;
        } catch (const CUserException&) {
            return !caso.abre && recorder->errors.filter(QStringLiteral("com outro nome do mesmo ficheiro"))
                                         .size() == 1
                       ? 0
                       : 5;
        }
    });
    if (soLeitura) {
        ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0700), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Nomes, NomesStore,
                         ::testing::Combine(::testing::ValuesIn(kNomesStore), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<SNomeStore, bool>>& info) {
                             QString nome = QString::fromUtf8(std::get<0>(info.param).nome) +
                                            (std::get<1>(info.param) ? QStringLiteral(" so leitura")
                                                                     : QStringLiteral(" escrita"));
                             for (QChar& ch : nome)
                                 if (!ch.isLetterOrNumber())
                                     ch = QLatin1Char('_');
                             return nome.toStdString();
                         });

// Files beside the database that this user cannot write, left by another user's program that
// ended: the store opens the file read only and says which file, never that it may write it.
TEST_F(PosseStore, AFileBesideItThisUserCannotWriteOpensItReadOnlyAndSaysWhich) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is needed";
    school.db->Close();
    // Another user's connection in WAL mode, ended without closing: its "-wal" and "-shm" stay.
    const pid_t outro = ::fork();
    if (outro == 0) {
        sqlite3* ligacao = nullptr;
        const bool lida =
            sqlite3_open_v2(QFile::encodeName(school.path).constData(), &ligacao, SQLITE_OPEN_READWRITE,
                            nullptr) == SQLITE_OK &&
            sqlite3_exec(ligacao, "SELECT count(*) FROM Epocas", nullptr, nullptr, nullptr) == SQLITE_OK;
        ::_exit(lida ? 0 : 1);
    }
    ASSERT_EQ(EsperaFimDoFilho(outro), 0);
    const QString wal = school.path + QStringLiteral("-wal");
    ASSERT_TRUE(QFileInfo::exists(wal));
    const QString pasta = QFileInfo(school.path).absolutePath();
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(school.path).constData(), 0666), 0);
    ComoUtilizadorNoFilho(65534, [&] {
        int codigo = 0;
        TabHora tab(school.path, QDir::tempPath());
        const QStringList esperado{
            QStringLiteral("A base de dados \"%1\" foi aberta só para leitura: este utilizador não tem "
                           "permissão para escrever no ficheiro \"%2\", que acompanha a base de dados.\n"
                           "Nenhuma alteração pode ser gravada nela.")
                .arg(school.path, wal)};
        if (tab.GetDatabase()->IsWritable() || !tab.GetEpoca())
            codigo = 3;
        else if (recorder->errors != esperado)
            codigo = 5;
        return codigo;
    });
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0700), 0);
}

// A store that may not write its file reads it again at each open of a term too, and writes once the
// permissions let it.
TEST_F(PosseStore, AStoreThatMayNotWriteReadsTheFileAgainAndWritesOnceItMay) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is needed";
    school.db->Close();
    const QString pasta = QFileInfo(school.path).absolutePath();
    ASSERT_EQ(::chmod(QFile::encodeName(school.path).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0755), 0);
    std::unique_ptr<TabHora> tab;
    {
        CComoOutroUtilizador outro;
        tab = Abre();
    }
    ASSERT_EQ(tab->GetSoLeitura(), TabHora::ESoLeitura::Permissoes);
    school.db->Open(school.path);
    Exec("UPDATE Salas SET Capacidade=42 WHERE Sigla='S1'");
    school.db->Close();
    recorder->errors.clear();
    {
        CComoOutroUtilizador outro;
        tab->LeDeNovo(1);
    }
    EXPECT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 42);
    EXPECT_FALSE(tab->GetDatabase()->IsWritable());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();

    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0777), 0);
    {
        CComoOutroUtilizador outro;
        tab->LeDeNovo(1);
        EXPECT_TRUE(tab->GetDatabase()->IsWritable());
        EXPECT_EQ(Caixas(),
                  QStringList{QStringLiteral("A base de dados \"%1\" foi lida de novo e aberta para escrita.")
                                  .arg(school.path)});
        tab.reset();
    }
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0700), 0);
}

// While another ORVO holds the file, the files beside it are its own, whoever may write them: the
// reader is told who holds the file, which is why it may not write.
TEST_F(PosseStore, AHoldersFilesBesideItAreNotTheReadersReason) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is needed";
    school.db->Close();
    const QString pasta = QFileInfo(school.path).absolutePath();
    ASSERT_EQ(::chmod(QFile::encodeName(school.path).constData(), 0644), 0);
    COrvoEscritor escritor(school.path);
    ASSERT_TRUE(escritor.Escrita());
    ASSERT_TRUE(QFileInfo::exists(school.path + QStringLiteral("-wal")));
    ASSERT_EQ(::chmod(QFile::encodeName(school.path).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0777), 0);
    ComoUtilizadorNoFilho(65534, [&] {
        int codigo = 0;
        TabHora tab(school.path, QDir::tempPath());
        if (tab.GetDatabase()->IsWritable() || tab.GetSoLeitura() != TabHora::ESoLeitura::Posse)
            codigo = 3;
        else if (recorder->errors.size() != 1 ||
                 !recorder->errors[0].contains(QStringLiteral("está aberta para escrita pelo utilizador")))
            codigo = 5;
        return codigo;
    });
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0700), 0);
}

// A reader whose file another ORVO has taken by another name is not opened again: it stays as it
// was (what it read, its connection, read only), and reads again once that one has let go.
TEST_F(PosseStore, AReaderWhoseFileIsHeldByAnotherNameStaysAsItWas) {
    school.db->Close();
    const QString copia = school.path + QStringLiteral(".copia");
    ASSERT_EQ(::link(QFile::encodeName(school.path).constData(), QFile::encodeName(copia).constData()), 0);
    std::unique_ptr<TabHora> tab;
    {
        COrvoEscritor escritor(school.path);
        ASSERT_TRUE(escritor.Escrita());
        tab = Abre();
        ASSERT_EQ(tab->GetSoLeitura(), TabHora::ESoLeitura::Posse);
    }
    COutroDetentor outroNome(copia);
    ASSERT_EQ(outroNome.Estado(), EEstado::Tomada);
    recorder->errors.clear();
    EXPECT_FALSE(tab->LeDeNovo(1));
    EXPECT_EQ(recorder->errors.filter(QStringLiteral("com outro nome do mesmo ficheiro")).size(), 1)
        << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(recorder->errors.join(QLatin1Char('|'))
                    .contains(QStringLiteral(
                        "Este programa continua a mostrá-la como a leu antes, só para leitura.")));
    EXPECT_EQ(tab->GetSoLeitura(), TabHora::ESoLeitura::Posse);
    ASSERT_NE(tab->GetEpoca(), nullptr);
    EXPECT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 30);
    EXPECT_FALSE(tab->GetDatabase()->IsWritable());
    EXPECT_FALSE(tab->GravaSolucaoEpoca(1));

    outroNome.Larga();
    recorder->errors.clear();
    EXPECT_TRUE(tab->LeDeNovo(1));
    EXPECT_TRUE(tab->GetDatabase()->IsWritable());
    EXPECT_TRUE(tab->GravaSolucaoEpoca(1)) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

// A reader that takes the file at "Época > Abrir" records the term it has open as it ends, as a
// writer does: the next start opens that term, not the one the other program left recorded.
TEST_F(PosseStore, AReaderThatTakesTheFileRecordsItsOpenTermAtExit) {
    Epoca(2, QStringLiteral("T2"), QDate(2025, 2, 3), 0, 5, 6);
    school.db->Close();
    std::unique_ptr<TabHora> tab;
    {
        COrvoEscritor escritor(school.path);
        ASSERT_TRUE(escritor.Escrita());
        tab = Abre();
        ASSERT_EQ(tab->GetSoLeitura(), TabHora::ESoLeitura::Posse);
        ASSERT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
        ASSERT_TRUE(escritor.Grava("UPDATE Definicoes SET EpocaInicio=2"));
    }
    ASSERT_TRUE(tab->LeDeNovo(1));
    ASSERT_TRUE(tab->GetDatabase()->IsWritable());
    ASSERT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
    tab.reset();
    school.db->Open(school.path);
    EXPECT_EQ(school.Scalar(QStringLiteral("SELECT EpocaInicio FROM Definicoes")).toInt(), 1);
}

// A reader whose file was renamed while another ORVO holds it by its old name is told the truth:
// its saves are refused because that one holds the file by another name, and "Época > Abrir" leaves
// it as it was. Once the holder has let go, it reads the file where it is now, takes it, and writes
// there.
TEST_F(PosseStore, AReaderOfARenamedFileIsToldTheTruthAndReadsItWhereItIsNow) {
    school.db->Close();
    const QString novo = QFileInfo(school.path).absolutePath() + QStringLiteral("/escola-2025-26.mdb");
    std::unique_ptr<TabHora> tab;
    {
        COrvoEscritor escritor(school.path);
        ASSERT_TRUE(escritor.Escrita());
        tab = Abre();
        ASSERT_EQ(tab->GetSoLeitura(), TabHora::ESoLeitura::Posse);
        ASSERT_TRUE(QFile::rename(school.path, novo));
        ASSERT_TRUE(escritor.Grava("UPDATE Salas SET Capacidade=43 WHERE Sigla='S1'"));
        recorder->errors.clear();
        EXPECT_FALSE(tab->GravaSolucaoEpoca(1));
        EXPECT_EQ(Caixas(),
                  QStringList{QStringLiteral(
                      "Impossivel gravar.  A base de dados está aberta só para leitura: outro programa "
                      "ORVO tem-na aberta para escrita, com outro nome do mesmo ficheiro.")});
        recorder->errors.clear();
        EXPECT_FALSE(tab->LeDeNovo(1));
        EXPECT_EQ(Mensagens(QStringLiteral("com outro nome do mesmo ficheiro")), 1);
        EXPECT_EQ(Mensagens(QStringLiteral(
                      "Este programa continua a mostrá-la como a leu antes, só para leitura.")),
                  1);
        EXPECT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 30);
    }
    recorder->errors.clear();
    ASSERT_TRUE(tab->LeDeNovo(1));
    EXPECT_TRUE(tab->GetDatabase()->IsWritable());
    EXPECT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 43);
    EXPECT_EQ(QDir(tab->GetPastaBD()).filePath(tab->GetNomeFicheiroBD()), novo);
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral("A base de dados \"%1\" já não está aberta noutro programa ORVO: "
                                         "foi lida de novo e aberta para escrita.")
                              .arg(novo)});
    EXPECT_TRUE(tab->GravaSolucaoEpoca(1));
    EXPECT_EQ(COutroDetentor(novo).Estado(), EEstado::DeOutro);
}

// "Época > Abrir" of a reader whose file has no name left (deleted) leaves it showing what it read,
// and says why; so does one whose file was replaced by something that is no school of this version.
TEST_F(PosseStore, AReaderWhoseFileCannotBeReadAgainStaysAsItWas) {
    school.db->Close();
    COrvoEscritor escritor(school.path);
    ASSERT_TRUE(escritor.Escrita());
    auto tab = Abre();
    ASSERT_EQ(tab->GetSoLeitura(), TabHora::ESoLeitura::Posse);
    ASSERT_TRUE(escritor.Grava("UPDATE Definicoes SET Versao=17"));
    recorder->errors.clear();
    EXPECT_FALSE(tab->LeDeNovo(1));
    EXPECT_EQ(
        Mensagens(QStringLiteral("Versão incorrecta da base dados.\nEste programa continua a mostrá-la como "
                                 "a leu antes, só para leitura.")),
        1)
        << recorder->errors.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(escritor.Grava("UPDATE Definicoes SET Versao=18"));
    ASSERT_TRUE(QFile::remove(school.path));
    recorder->errors.clear();
    EXPECT_FALSE(tab->LeDeNovo(1));
    EXPECT_EQ(Caixas(),
              QStringList{QStringLiteral("A base de dados \"%1\" foi apagada, ou levada para outro disco, "
                                         "depois de este programa a ter lido: já não pode ser lida de "
                                         "novo.\nEste programa continua a mostrá-la como a leu antes, só "
                                         "para leitura.")
                              .arg(school.path)});
    ASSERT_NE(tab->GetEpoca(), nullptr);
    EXPECT_EQ(tab->GetSala(QStringLiteral("S1"))->GetCapacidade(), 30);
}
