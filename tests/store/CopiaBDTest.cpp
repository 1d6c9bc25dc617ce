// Database copy: the chosen terms written into a new file, the end marks of the copied file,
// the target path, and the failures that must leave no new file and the target as it was.
#include "LinhasTabela.h"
#include "OperacoesFixture.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"
#include "platform/BasesAbertas.h"
#include "support/OutroPrograma.h"
#include "support/OutroUtilizador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <sys/stat.h>

namespace {

class CopiaBDTest : public OperacoesFixture {
protected:
    // Term 2 with day names of its own (index 2), term 3 sharing term 1's names; an assignment
    // in each; end marks naming terms 1, 2 and 3.
    void SetUp() override {
        OperacoesFixture::SetUp();
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        Exec("UPDATE Epocas SET IndiceTabNomeDias=2, IndiceTabNomeHoras=2, IndiceTabNomeHorasExtra=2 "
             "WHERE NumEpoca=2");
        Nomes(2, 5, 6);
        Epoca(3, QStringLiteral("T3"), QDate(2025, 4, 7), 0, 5, 6);
        if (Count(QStringLiteral("Dias"), QStringLiteral("NumEpoca=0")) == 0)
            Nomes(0, 5, 6);
        Atribuicao(QStringLiteral("7A"), QStringLiteral("POR"), {1, 1}, 2);
        Atribuicao(QStringLiteral("7A"), QStringLiteral("MAT"), {2}, 3);
        Exec("UPDATE Docentes SET Epoca_Final=2 WHERE Numero=1");
        Exec("UPDATE Docentes SET Epoca_Final=3 WHERE Numero=2");
        Exec("UPDATE Turmas SET Epoca_Fim=3 WHERE Sigla='7A'");
        Exec("UPDATE Salas SET Epoca_Fim=1 WHERE Sigla='S1'");
        AbreStore();
    }
    QStringList Ficheiros() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir pasta;
};

TEST_F(CopiaBDTest, CaminhoDoAlvo) {
    const std::pair<const char*, const char*> casos[] = {{"copia", "copia.mdb"},
                                                         {"copia.txt", "copia.txt.mdb"},
                                                         {"COPIA.MDB", "COPIA.MDB"},
                                                         {"a.Mdb", "a.Mdb"}};
    for (const auto& [nome, esperado] : casos)
        EXPECT_EQ(TabHora::CaminhoCopiaBaseDados(QString::fromLatin1(nome)), QString::fromLatin1(esperado))
            << nome;
}

// The copy is a new file of its folder: under the umask of a group's folder, the group may write it.
TEST_F(CopiaBDTest, ACopyTakesThePermissionsOfANewFileOfItsFolder) {
    const mode_t antes = ::umask(002);
    const bool copiada = tab->CopiaBaseDados(pasta.filePath(QStringLiteral("copia")), {1});
    ::umask(antes);
    ASSERT_TRUE(copiada);
    struct stat estado {};
    ASSERT_EQ(::stat(QFile::encodeName(pasta.filePath(QStringLiteral("copia.mdb"))).constData(), &estado), 0);
    EXPECT_EQ(estado.st_mode & 0777, 0664u);
}

TEST_F(CopiaBDTest, CopiaDuasEpocasNumFicheiroNovo) {
    ASSERT_TRUE(tab->CopiaBaseDados(pasta.filePath(QStringLiteral("copia")), {1, 2}));
    EXPECT_EQ(Ficheiros(), QStringList{QStringLiteral("copia.mdb")});
    const QString caminho = pasta.filePath(QStringLiteral("copia.mdb"));
    {
        CADODatabase copia;
        copia.Open(caminho);
        CADODatabase* origem = school.get();
        EXPECT_TRUE(CDatabaseSchema::CheckVersion(&copia));
        // Global tables whole (the end-marked ones compared apart from their marks below).
        for (const char* t : {"Categorias", "TiposSala", "Definicoes", "Cursos", "GrupoDocentes", "Email"})
            EXPECT_EQ(Linhas(&copia, QLatin1String(t)), Linhas(origem, QLatin1String(t))) << t;
        // Per-term rows of the chosen terms only.
        for (const char* t : {"Epocas", "AtribuicaoDisciplinas", "DuracaoAulas", "AtribuicaoDocentes"}) {
            EXPECT_EQ(Linhas(&copia, QLatin1String(t)),
                      Linhas(origem, QLatin1String(t), QStringLiteral("NumEpoca IN (1, 2)")))
                << t;
        }
        // Names of indices 1 and 2 and the default names, each once.
        for (const char* t : {"Dias", "Horas", "HorasExtra"})
            EXPECT_EQ(Linhas(&copia, QLatin1String(t)),
                      Linhas(origem, QLatin1String(t), QStringLiteral("NumEpoca IN (0, 1, 2)")))
                << t;
        // End marks: 1 and 2 kept, 3 cleared, in the copy only.
        const auto marca = [&](CADODatabase* db, const QString& sql) {
            CADORecordset rs(db);
            rs.Open(sql, QVariantList());
            QString v;
            rs.GetFieldValueString(0, v);
            return v;
        };
        EXPECT_EQ(marca(&copia, QStringLiteral("SELECT group_concat(Numero || ':' || Epoca_Final) FROM "
                                               "(SELECT * FROM Docentes ORDER BY Numero)")),
                  QStringLiteral("1:2,2:0"));
        EXPECT_EQ(marca(&copia, QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='7A'")),
                  QStringLiteral("0"));
        EXPECT_EQ(marca(&copia, QStringLiteral("SELECT Epoca_Fim FROM Salas WHERE Sigla='S1'")),
                  QStringLiteral("1"));
        EXPECT_EQ(marca(origem, QStringLiteral("SELECT Epoca_Fim FROM Turmas WHERE Sigla='7A'")),
                  QStringLiteral("3"));
    }
    // The copy opens as a school database of its own with the two terms.
    auto outra = std::make_unique<TabHora>(caminho, QDir::tempPath());
    QStringList siglas;
    for (const auto& e : outra->GetEpocas())
        siglas << e->GetSigla();
    siglas.sort();
    EXPECT_EQ(siglas, (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
    EXPECT_EQ(outra->GetTurmas().size(), tab->GetTurmas().size());
}

TEST_F(CopiaBDTest, EpocasQuePartilhamNomesCopiamNomesUmaVez) {
    ASSERT_TRUE(tab->CopiaBaseDados(pasta.filePath(QStringLiteral("partilha.mdb")), {3, 1}));
    CADODatabase copia;
    copia.Open(pasta.filePath(QStringLiteral("partilha.mdb")));
    EXPECT_EQ(Linhas(&copia, QStringLiteral("Dias")),
              Linhas(school.get(), QStringLiteral("Dias"), QStringLiteral("NumEpoca IN (0, 1)")));
    EXPECT_EQ(
        Linhas(&copia, QStringLiteral("AtribuicaoDisciplinas")),
        Linhas(school.get(), QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca IN (1, 3)")));
}

TEST_F(CopiaBDTest, AlvoExistenteESubstituidoSoNoFim) {
    // The user agreed to overwrite: any earlier file (here not even a database) gives way to the
    // finished copy, and no temporary file stays behind.
    const QString alvo = pasta.filePath(QStringLiteral("velho.mdb"));
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é uma base de dados");
    }
    ASSERT_TRUE(tab->CopiaBaseDados(alvo, {2}));
    EXPECT_EQ(Ficheiros(), QStringList{QStringLiteral("velho.mdb")});
    CADODatabase copia;
    copia.Open(alvo);
    EXPECT_EQ(Linhas(&copia, QStringLiteral("Epocas")),
              Linhas(school.get(), QStringLiteral("Epocas"), QStringLiteral("NumEpoca=2")));
}

TEST_F(CopiaBDTest, FalhaNaoDeixaFicheiroNovoEGuardaOAlvo) {
    // A source table the copy cannot read: first a per-term table (the failure comes after the
    // global tables were written), then a global one; each with and without an earlier target.
    const QString alvo = pasta.filePath(QStringLiteral("alvo.mdb"));
    for (const char* tabela : {"ServicoDocente", "Email"}) {
        Exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(tabela)).toUtf8().constData());
        for (bool alvoExiste : {false, true}) {
            QFile::remove(alvo);
            if (alvoExiste) {
                QFile f(alvo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("conteúdo antigo");
            }
            msg->erros.clear();
            EXPECT_FALSE(tab->CopiaBaseDados(alvo, {1, 2})) << tabela << alvoExiste;
            EXPECT_EQ(msg->erros.size(), 1) << tabela << alvoExiste;
            EXPECT_EQ(Ficheiros(), alvoExiste ? QStringList{QStringLiteral("alvo.mdb")} : QStringList())
                << tabela << alvoExiste;
            if (alvoExiste) {
                QFile f(alvo);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), QByteArray("conteúdo antigo")) << tabela;
            }
        }
    }
}

TEST_F(CopiaBDTest, FicheiroAbertoNuncaEAlvo) {
    // The open file under another name (a symbolic link ending in .mdb) is refused, untouched.
    const QString ligacao = pasta.filePath(QStringLiteral("ligacao.mdb"));
    std::filesystem::create_symlink(school.path.toStdString(), ligacao.toStdString());
    const QStringList antes = Linhas(school.get(), QStringLiteral("Epocas"));
    EXPECT_FALSE(tab->CopiaBaseDados(ligacao, {1, 2}));
    ASSERT_EQ(msg->erros.size(), 1);
    EXPECT_EQ(msg->erros[0].trimmed(), CBasesAbertas::Recusa(ligacao));
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("Epocas")), antes);
    EXPECT_EQ(Ficheiros(), QStringList{QStringLiteral("ligacao.mdb")});
}

// A target whose side files another program uses (its school had that name and was renamed since):
// refused before anything is written, its files beside the name untouched.
TEST_F(CopiaBDTest, AlvoComLadosDeOutroProgramaERecusado) {
    const QString alvo = pasta.filePath(QStringLiteral("alvo.mdb"));
    CDatabaseSchema::CreateDatabaseFile(alvo);
    COutroPrograma outro(alvo,
                         "PRAGMA wal_autocheckpoint=0; UPDATE Definicoes SET EpocaInicio=EpocaInicio+1;");
    ASSERT_TRUE(outro.Pronto());
    ASSERT_TRUE(QFile::rename(alvo, pasta.filePath(QStringLiteral("renomeada.mdb"))));
    const auto bytes = [](const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray registo = bytes(alvo + QStringLiteral("-wal"));
    ASSERT_GT(registo.size(), 32);
    msg->erros.clear();
    EXPECT_FALSE(tab->CopiaBaseDados(alvo, {1}));
    ASSERT_EQ(msg->erros.size(), 1);
    EXPECT_EQ(msg->erros[0].trimmed(),
              QStringLiteral("Os ficheiros ao lado de \"%1\" são de uma base de dados que tinha "
                             "este nome e que outro programa tem aberta: a cópia não foi feita, "
                             "para não lhos tirar.")
                  .arg(alvo));
    EXPECT_FALSE(QFileInfo::exists(alvo));
    EXPECT_EQ(bytes(alvo + QStringLiteral("-wal")), registo);
}

TEST_F(CopiaBDTest, PastaSemEscritaNomeiaOAlvoENadaEscreve) {
    // A folder where no file can be made (a user's who may only read it): the box names the
    // target, never a temporary file, and nothing is written there.
    const auto leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                         QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const bool existe : {true, false}) {
        SCOPED_TRACE(existe ? "alvo existente" : "alvo por fazer");
        QTemporaryDir soLeitura;
        const QString alvo = soLeitura.filePath(QStringLiteral("alvo.mdb"));
        if (existe) {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("conteúdo antigo");
        }
        ASSERT_TRUE(QFile::setPermissions(soLeitura.path(), leitura));
        msg->erros.clear();
        {
            CComoOutroUtilizador outro;
            EXPECT_FALSE(tab->CopiaBaseDados(alvo, {1}));
        }
        QFile::setPermissions(soLeitura.path(), leitura | QFileDevice::WriteOwner);
        ASSERT_EQ(msg->erros.size(), 1);
        EXPECT_EQ(msg->erros[0].trimmed(), (existe ? QStringLiteral("Não é possivel remover o ficheiro: %1.")
                                                   : QStringLiteral("Não é possivel criar o ficheiro: %1."))
                                               .arg(alvo));
        EXPECT_EQ(QDir(soLeitura.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  existe ? QStringList{QStringLiteral("alvo.mdb")} : QStringList());
    }
}

TEST_F(CopiaBDTest, AcertaFimEpocasNoFicheiroCopiado) {
    // A separate file, the store's own copied as it stands: empty list changes nothing.
    const QString caminho = pasta.filePath(QStringLiteral("marcas.mdb"));
    school.get()->Execute(QStringLiteral("VACUUM INTO ?"), {caminho});
    tab->AcertaFimEpocas(caminho, {});
    {
        CADODatabase db;
        db.Open(caminho);
        EXPECT_EQ(Linhas(&db, QStringLiteral("Docentes")), Linhas(school.get(), QStringLiteral("Docentes")));
    }
    // A file that cannot be opened: one box, and no file made.
    const QString inexistente = pasta.filePath(QStringLiteral("nao_existe.mdb"));
    tab->AcertaFimEpocas(inexistente, {3});
    EXPECT_EQ(msg->erros.size(), 1);
    EXPECT_FALSE(QFile::exists(inexistente));
    tab->AcertaFimEpocas(caminho, {3});
    CADODatabase db;
    db.Open(caminho);
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT (SELECT group_concat(Epoca_Final) FROM (SELECT * FROM Docentes ORDER BY "
                           "Numero)) || ';' || "
                           "(SELECT group_concat(ifnull(Epoca_Fim, '-')) FROM (SELECT * FROM Salas ORDER BY "
                           "Sigla)) || ';' || "
                           "(SELECT group_concat(Epoca_Fim) FROM Turmas)"),
            QVariantList());
    QString v;
    rs.GetFieldValueString(0, v);
    EXPECT_EQ(v, QStringLiteral("0,3;0,-;3"));
}

} // namespace
