// Whether a path leads to an open database's file or to one SQLite keeps beside it: decided by
// what the file is, whatever name or link leads there, and for a name not made yet by the folder
// and name it leads to. The database here is a plain file noted as open, with its "-wal" and
// "-shm" beside it, as SQLite has them in WAL mode (a "-journal" while a shared database writes),
// and the lock file of the program's hold ("-trinco").
#include "platform/BasesAbertas.h"

#include "support/NomeCaso.h"
#include "support/QtPrintTo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

// A working file the program writes under a name of its own is never a database nor a link:
// those names are the user's or another program's. Asked with no database open (the trace log
// opens before any) and with one open.
TEST(BasesAbertasTrabalho, RefusesLinksAndSQLiteFilesWhateverIsOpen) {
    QTemporaryDir pasta;
    const QDir d(pasta.path());
    const auto escreve = [&](const char* nome, const QByteArray& conteudo) {
        QFile f(d.filePath(QLatin1String(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    };
    const QString base = escreve("escola.db", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0'));
    const QString registo =
        escreve("escola.db-wal", QByteArray::fromHex("377f0682002de218") + QByteArray(24, '\0'));
    const QString diario =
        escreve("escola.db-journal", QByteArray::fromHex("d9d505f920a163d7") + QByteArray(20, '\0'));
    const QString texto = escreve("Var.dat", "Iteração\r\n");
    const QString curto = escreve("curto.dat", "SQLite");
    const QString ligacao = d.filePath(QStringLiteral("ligacao.dat"));
    const QString pendente = d.filePath(QStringLiteral("pendente.dat"));
    fs::create_symlink(base.toStdString(), ligacao.toStdString());
    fs::create_symlink(d.filePath(QStringLiteral("nada")).toStdString(), pendente.toStdString());
    const auto recusa = [](const QString& caminho, const char* fim) {
        return QLatin1Char('"') + caminho + QLatin1Char('"') + QString::fromUtf8(fim);
    };
    const char* const kBase = " é um ficheiro de uma base de dados: não foi aberto nem alterado.";
    const char* const kLigacao = " é uma ligação simbólica: não foi aberto nem alterado.";
    for (const bool aberta : {false, true}) {
        SCOPED_TRACE(aberta ? "com a base aberta" : "sem base aberta");
        std::optional<CBasesAbertas::SFicheiro> registada;
        if (aberta)
            registada = CBasesAbertas::Regista(base);
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(base),
                  aberta ? CBasesAbertas::Recusa(base) : recusa(base, kBase));
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(registo),
                  aberta ? CBasesAbertas::Recusa(registo) : recusa(registo, kBase));
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(diario),
                  aberta ? CBasesAbertas::Recusa(diario) : recusa(diario, kBase));
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(ligacao),
                  aberta ? CBasesAbertas::Recusa(ligacao) : recusa(ligacao, kLigacao));
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(pendente), recusa(pendente, kLigacao));
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(texto), QString());
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(curto), QString());
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(d.filePath(QStringLiteral("novo.dat"))), QString());
        EXPECT_EQ(CBasesAbertas::RecusaTrabalho(pasta.path()), QString());
        if (registada)
            CBasesAbertas::Retira(*registada);
    }
}
