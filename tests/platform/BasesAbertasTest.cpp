// Whether a path leads to an open database's file or to one SQLite keeps beside it: decided by
// what the file is, whatever name or link leads there, and for a name not made yet by the folder
// and name it leads to. The database here is a plain file noted as open, with its "-wal" and
// "-shm" beside it, as SQLite has them in WAL mode (a "-journal" while a shared database writes),
// and the lock file of the program's hold ("-trinco").
#include "platform/BasesAbertas.h"

#include "support/FifoVigiado.h"
#include "support/NomeCaso.h"
#include "support/QtPrintTo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct SPastas {
    QString dados; // the database's folder
    QString outra; // another folder
    QString base() const { return QDir(dados).filePath(QStringLiteral("escola.db")); }
};

struct SCaso {
    const char* nome;
    // The path asked about, made in the folders (links and all).
    std::function<QString(const SPastas&)> caminho;
    bool contem;
};

void PrintTo(const SCaso& caso, std::ostream* os) {
    *os << caso.nome;
}

void Cria(const QString& caminho) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

QString Ligacao(const SPastas& p, const QString& alvo, const char* nome = "ligacao.pdf") {
    const QString ligacao = QDir(p.outra).filePath(QLatin1String(nome));
    fs::create_symlink(alvo.toStdString(), ligacao.toStdString());
    return ligacao;
}

QString LigacaoFisica(const SPastas& p, const QString& alvo) {
    const QString ligacao = QDir(p.outra).filePath(QStringLiteral("fisica.pdf"));
    fs::create_hard_link(alvo.toStdString(), ligacao.toStdString());
    return ligacao;
}

class BasesAbertas : public ::testing::TestWithParam<SCaso> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dados.isValid() && outra.isValid());
        pastas = {dados.path(), outra.path()};
        Cria(pastas.base());
        for (const char* fim : {"-wal", "-shm", "-journal", "-trinco"})
            Cria(pastas.base() + QLatin1String(fim));
        aberta = CBasesAbertas::Regista(pastas.base());
        ASSERT_TRUE(aberta);
        // The shared database's journal exists only while it writes: its own cases make it.
        QFile::remove(pastas.base() + QStringLiteral("-journal"));
    }
    void TearDown() override {
        if (aberta)
            CBasesAbertas::Retira(*aberta);
    }
    QTemporaryDir dados;
    QTemporaryDir outra;
    SPastas pastas;
    std::optional<CBasesAbertas::SFicheiro> aberta;
};

QString Diario(const SPastas& p) {
    const QString diario = p.base() + QStringLiteral("-journal");
    Cria(diario);
    return diario;
}

using Caminho = std::function<QString(const SPastas&)>;
Caminho Directo(const char* fim) {
    return [fim](const SPastas& p) { return p.base() + QLatin1String(fim); };
}
Caminho Simbolica(const char* fim) {
    return [fim](const SPastas& p) { return Ligacao(p, p.base() + QLatin1String(fim)); };
}
Caminho Fisica(const char* fim) {
    return [fim](const SPastas& p) { return LigacaoFisica(p, p.base() + QLatin1String(fim)); };
}

} // namespace

TEST_P(BasesAbertas, DecidesByWhatTheFileIsOrWhereTheNameLeads) {
    const SCaso& caso = GetParam();
    const QString caminho = caso.caminho(pastas);
    EXPECT_EQ(CBasesAbertas::Contem(caminho), caso.contem) << caminho.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ficheiros, BasesAbertas,
    ::testing::ValuesIn(std::vector<SCaso>{
        // Each of the database's files, directly, by a symbolic link and by a hard link.
        {"base directo", Directo(""), true},
        {"base por ligacao simbolica", Simbolica(""), true},
        {"base por ligacao fisica", Fisica(""), true},
        {"registo wal directo", Directo("-wal"), true},
        {"registo wal por ligacao simbolica", Simbolica("-wal"), true},
        {"registo wal por ligacao fisica", Fisica("-wal"), true},
        {"memoria shm directo", Directo("-shm"), true},
        {"memoria shm por ligacao simbolica", Simbolica("-shm"), true},
        {"memoria shm por ligacao fisica", Fisica("-shm"), true},
        // The lock file of the program's hold, and its name while nobody holds the file.
        {"trinco da posse directo", Directo("-trinco"), true},
        {"trinco da posse por ligacao simbolica", Simbolica("-trinco"), true},
        {"trinco da posse por fazer",
         [](const SPastas& p) {
             QFile::remove(p.base() + QStringLiteral("-trinco"));
             return p.base() + QStringLiteral("-trinco");
         },
         true},
        // The journal of a shared database while it writes.
        {"diario directo", Diario, true},
        {"diario por ligacao simbolica", [](const SPastas& p) { return Ligacao(p, Diario(p)); }, true},
        {"diario por ligacao fisica", [](const SPastas& p) { return LigacaoFisica(p, Diario(p)); }, true},
        // Names not made yet: where they lead.
        {"diario por fazer", [](const SPastas& p) { return p.base() + QStringLiteral("-journal"); }, true},
        {"diario por fazer por ligacao simbolica",
         [](const SPastas& p) { return Ligacao(p, p.base() + QStringLiteral("-journal")); }, true},
        {"diario por fazer por ligacao relativa",
         [](const SPastas& p) {
             return Ligacao(p, QDir(p.outra).relativeFilePath(p.base() + QStringLiteral("-journal")));
         },
         true},
        {"diario por fazer noutra caixa",
         [](const SPastas& p) { return QDir(p.dados).filePath(QStringLiteral("ESCOLA.DB-JOURNAL")); }, true},
        // On a file system that tells the cases apart, a file that exists under the name in
        // other letters is a file of its own: known by what it is.
        {"outra base existente noutra caixa",
         [](const SPastas& p) {
             const QString outra = QDir(p.dados).filePath(QStringLiteral("ESCOLA.DB"));
             Cria(outra);
             return outra;
         },
         false},
        {"outro registo existente noutra caixa",
         [](const SPastas& p) {
             const QString outro = QDir(p.dados).filePath(QStringLiteral("Escola.db-wal"));
             Cria(outro);
             return outro;
         },
         false},
        {"registo apagado por fazer",
         [](const SPastas& p) {
             QFile::remove(p.base() + QStringLiteral("-wal"));
             return Ligacao(p, p.base() + QStringLiteral("-wal"));
         },
         true},
        // Chains and folders of links.
        {"cadeia de ligacoes",
         [](const SPastas& p) {
             return Ligacao(p, Ligacao(p, p.base() + QStringLiteral("-shm"), "primeira"), "segunda");
         },
         true},
        {"ligacao para a pasta",
         [](const SPastas& p) {
             return QDir(Ligacao(p, p.dados, "pasta")).filePath(QStringLiteral("escola.db-journal"));
         },
         true},
        {"caminho com ponto ponto",
         [](const SPastas& p) {
             return QDir(p.outra).filePath(QStringLiteral("../") + QFileInfo(p.dados).fileName() +
                                           QStringLiteral("/escola.db-wal"));
         },
         true},
        // Everything else is the user's.
        {"outro ficheiro da pasta",
         [](const SPastas& p) { return QDir(p.dados).filePath(QStringLiteral("escola.db.pdf")); }, false},
        {"outro ficheiro existente da pasta",
         [](const SPastas& p) {
             const QString outro = QDir(p.dados).filePath(QStringLiteral("horario.pdf"));
             Cria(outro);
             return outro;
         },
         false},
        {"o mesmo nome noutra pasta",
         [](const SPastas& p) { return QDir(p.outra).filePath(QStringLiteral("escola.db-journal")); }, false},
        {"ligacao para outro ficheiro",
         [](const SPastas& p) { return Ligacao(p, QDir(p.dados).filePath(QStringLiteral("nada.pdf"))); },
         false},
        {"a pasta", [](const SPastas& p) { return p.dados; }, false},
        {"nada", [](const SPastas&) { return QString(); }, false},
        {"ciclo de ligacoes",
         [](const SPastas& p) {
             const QString a = QDir(p.outra).filePath(QStringLiteral("a"));
             const QString b = QDir(p.outra).filePath(QStringLiteral("b"));
             fs::create_symlink(a.toStdString(), b.toStdString());
             fs::create_symlink(b.toStdString(), a.toStdString());
             return a;
         },
         false},
    }),
    NomeCaso());

// Once the database is closed its names are the user's again; a file opened twice stays open
// until both have closed it.
TEST(BasesAbertasRegisto, HoldsWhileAnyConnectionHasTheFile) {
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("Orvo.mdb"));
    Cria(base);
    const QString registo = base + QStringLiteral("-wal");
    EXPECT_FALSE(CBasesAbertas::Regista(pasta.filePath(QStringLiteral("nenhum.mdb"))));
    const auto primeira = CBasesAbertas::Regista(base);
    const auto segunda = CBasesAbertas::Regista(base);
    ASSERT_TRUE(primeira && segunda);
    EXPECT_TRUE(CBasesAbertas::Contem(registo));
    CBasesAbertas::Retira(*primeira);
    EXPECT_TRUE(CBasesAbertas::Contem(registo));
    CBasesAbertas::Retira(*segunda);
    EXPECT_FALSE(CBasesAbertas::Contem(registo));
    EXPECT_FALSE(CBasesAbertas::Contem(base));
}

// One refusal, naming the file; a message that carries it shows it as it stands.
TEST(BasesAbertasRecusa, NamesTheFileAndIsShownWhole) {
    const QString recusa = CBasesAbertas::Recusa(QStringLiteral("/dados/escola.db-wal"));
    EXPECT_EQ(recusa,
              QStringLiteral("\"/dados/escola.db-wal\" é um ficheiro da base de dados aberta: não foi "
                             "aberto nem alterado."));
    EXPECT_TRUE(CBasesAbertas::IsRecusa(recusa));
    EXPECT_FALSE(CBasesAbertas::IsRecusa(QStringLiteral("Permission denied")));
    EXPECT_EQ(CBasesAbertas::Mensagem(QStringLiteral("Erro: "), recusa), recusa);
    EXPECT_EQ(CBasesAbertas::Mensagem(QStringLiteral("Erro: "), QStringLiteral("Permission denied")),
              QStringLiteral("Erro: Permission denied"));
}

// A working file the program writes under a name of its own is never a database's, a link nor
// anything but a regular file: those names are the user's or another program's. Asked with no
// database open (the trace log opens before any) and with one open. The check of the name alone
// (the batch's rename) and the opening for writing agree; the opening opens nothing it refuses,
// never waits on a named pipe, and empties (or adds to) only a plain file. SQLite's files are
// known by their first bytes: a database, a write-ahead log, a journal and the shared memory
// beside a database in WAL mode (its version, 3007000, at bytes 0 and 48 in the byte order of the
// machine that made it).
TEST(BasesAbertasTrabalho, RefusesWhatIsNotAPlainFileOfItsOwnWhateverIsOpen) {
    QTemporaryDir pasta;
    const QDir d(pasta.path());
    const auto escreve = [&](const char* nome, const QByteArray& conteudo) {
        QFile f(d.filePath(QLatin1String(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    };
    const auto memoria = [](bool bigEndian) {
        const QByteArray versao = QByteArray::fromHex(bigEndian ? "002de218" : "18e22d00");
        QByteArray cabecalho = versao + QByteArray(44, '\0');
        return cabecalho + cabecalho + QByteArray(32768 - 96, '\0');
    };
    const QString base = escreve("escola.db", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0'));
    const QString registo =
        escreve("escola.db-wal", QByteArray::fromHex("377f0682002de218") + QByteArray(24, '\0'));
    const QString diario =
        escreve("escola.db-journal", QByteArray::fromHex("d9d505f920a163d7") + QByteArray(20, '\0'));
    const QString partilhada = escreve("outra.db-shm", memoria(false));
    const QString partilhadaInvertida = escreve("remota.db-shm", memoria(true));
    const QString ligacao = d.filePath(QStringLiteral("ligacao.dat"));
    const QString pendente = d.filePath(QStringLiteral("pendente.dat"));
    fs::create_symlink(base.toStdString(), ligacao.toStdString());
    fs::create_symlink(d.filePath(QStringLiteral("nada")).toStdString(), pendente.toStdString());
    // The other school's shared memory under a working file's name.
    const QString ligacaoDura = d.filePath(QStringLiteral("Var.dat"));
    fs::create_hard_link(partilhada.toStdString(), ligacaoDura.toStdString());
    const QString tubo = d.filePath(QStringLiteral("tubo.dat"));
    FifoVigiado fifo(tubo);
    ASSERT_TRUE(fifo.Criado());
    const QString tomada = d.filePath(QStringLiteral("tomada.dat"));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray nomeTomada = QFile::encodeName(tomada);
    ASSERT_LT(static_cast<size_t>(nomeTomada.size()), sizeof endereco.sun_path);
    std::memcpy(endereco.sun_path, nomeTomada.constData(), static_cast<size_t>(nomeTomada.size()));
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
    const QString texto = d.filePath(QStringLiteral("T1_000.dat"));
    const QString curto = d.filePath(QStringLiteral("curto.dat"));

    enum class ERecusa { Nenhuma, BaseAberta, Ligacao, SQLite, NaoRegular };
    struct SCaso {
        const char* nome;
        QString caminho;
        // Without and with the database open.
        ERecusa fechada;
        ERecusa aberta;
    };
    const SCaso casos[] = {
        {"base", base, ERecusa::SQLite, ERecusa::BaseAberta},
        {"wal", registo, ERecusa::SQLite, ERecusa::BaseAberta},
        {"journal", diario, ERecusa::SQLite, ERecusa::BaseAberta},
        {"shm de outra base", partilhada, ERecusa::SQLite, ERecusa::SQLite},
        {"shm de outra maquina", partilhadaInvertida, ERecusa::SQLite, ERecusa::SQLite},
        {"ligacao dura a um shm", ligacaoDura, ERecusa::SQLite, ERecusa::SQLite},
        {"ligacao simbolica", ligacao, ERecusa::Ligacao, ERecusa::BaseAberta},
        {"ligacao pendente", pendente, ERecusa::Ligacao, ERecusa::Ligacao},
        {"fifo", tubo, ERecusa::NaoRegular, ERecusa::NaoRegular},
        {"socket", tomada, ERecusa::NaoRegular, ERecusa::NaoRegular},
        {"pasta", pasta.path(), ERecusa::NaoRegular, ERecusa::NaoRegular},
        {"ficheiro de texto", texto, ERecusa::Nenhuma, ERecusa::Nenhuma},
        {"comeco de base", curto, ERecusa::Nenhuma, ERecusa::Nenhuma},
        {"nome novo", d.filePath(QStringLiteral("novo.dat")), ERecusa::Nenhuma, ERecusa::Nenhuma},
    };
    const auto textoRecusa = [](ERecusa recusa, const QString& caminho) {
        const QString nome = QLatin1Char('"') + caminho + QLatin1Char('"');
        switch (recusa) {
        case ERecusa::Nenhuma:
            return QString();
        case ERecusa::BaseAberta:
            return CBasesAbertas::Recusa(caminho);
        case ERecusa::Ligacao:
            return nome + QStringLiteral(" é uma ligação simbólica: não foi aberto nem alterado.");
        case ERecusa::SQLite:
            return nome + QStringLiteral(" é um ficheiro de uma base de dados: não foi aberto nem alterado.");
        case ERecusa::NaoRegular:
            return nome + QStringLiteral(" não é um ficheiro regular: não foi aberto nem alterado.");
        }
        return QString();
    };
    const auto conteudo = [](const QString& caminho) {
        QFile f(caminho);
        return QFileInfo(caminho).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool aberta : {false, true}) {
        SCOPED_TRACE(aberta ? "com a base aberta" : "sem base aberta");
        std::optional<CBasesAbertas::SFicheiro> registada;
        if (aberta)
            registada = CBasesAbertas::Regista(base);
        for (const SCaso& caso : casos) {
            SCOPED_TRACE(caso.nome);
            escreve("T1_000.dat", "Iteração\r\n");
            escreve("curto.dat", "SQLite");
            QFile::remove(d.filePath(QStringLiteral("novo.dat")));
            const QString esperado = textoRecusa(aberta ? caso.aberta : caso.fechada, caso.caminho);
            const QByteArray antes = conteudo(caso.caminho);
            EXPECT_EQ(CBasesAbertas::RecusaTrabalho(caso.caminho), esperado);
            const CBasesAbertas::STrabalho trabalho = CBasesAbertas::AbreTrabalho(caso.caminho);
            EXPECT_EQ(trabalho.recusa, esperado);
            EXPECT_EQ(trabalho.erro, QString());
            if (esperado.isEmpty()) {
                EXPECT_GE(trabalho.fd, 0);
                EXPECT_EQ(conteudo(caso.caminho), QByteArray()) << "a plain file is written anew";
            } else {
                EXPECT_EQ(trabalho.fd, -1);
                EXPECT_EQ(conteudo(caso.caminho), antes) << "a refused file is left whole";
            }
            if (trabalho.fd >= 0)
                ::close(trabalho.fd);
        }
        if (registada)
            CBasesAbertas::Retira(*registada);
    }
    // A file opened to add to (the trace log) keeps what it holds, and takes the new at its end.
    escreve("T1_000.dat", "Iteração\r\n");
    const CBasesAbertas::STrabalho acrescenta = CBasesAbertas::AbreTrabalho(texto, true);
    ASSERT_GE(acrescenta.fd, 0);
    EXPECT_EQ(::write(acrescenta.fd, "fim\n", 4), 4);
    ::close(acrescenta.fd);
    EXPECT_EQ(conteudo(texto), QByteArray("Iteração\r\nfim\n"));
    EXPECT_FALSE(fifo.Fim()) << "an open waited on the pipe";
    ::close(socket);
}
