// How a school begins: an empty school or the demo school, each only where no file exists, and
// the set-up command that the main job runs before it opens the default database.
#include "EscolaInicial.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef ORVO_DEMO_PROGRAMA
#error "ORVO_DEMO_PROGRAMA names the orvo-demo program"
#endif

namespace {

int ContaEscola(CADODatabase& db, const QString& sql) {
    CADORecordset rs(&db);
    rs.Open(sql, CADORecordset::openQuery);
    long n = -1;
    rs.GetFieldValueLong(0, n);
    return static_cast<int>(n);
}

QByteArray ResumoFicheiro(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(EscolaInicial, AnEmptySchoolHoldsTheSettingsAndTheDefaultNamesAndNoRecord) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Escola.mdb"));
    QString erro;
    ASSERT_EQ(CEscolaInicial::CriaVazia(path, &erro), CEscolaInicial::EResultado::Criada)
        << erro.toStdString();
    CADODatabase db;
    db.Open(path);
    EXPECT_TRUE(CDatabaseSchema::CheckVersion(&db));
    EXPECT_EQ(ContaEscola(db, QStringLiteral("SELECT EpocaInicio FROM Definicoes")), 0);
    EXPECT_EQ(ContaEscola(db, QStringLiteral("SELECT COUNT(*) FROM Email")), 1);
    // The names a new term starts from.
    EXPECT_GE(ContaEscola(db, QStringLiteral("SELECT COUNT(*) FROM Dias WHERE NumEpoca=0")), 5);
    EXPECT_GE(ContaEscola(db, QStringLiteral("SELECT COUNT(*) FROM Horas WHERE NumEpoca=0")), 10);
    for (const char* tabela : {"Epocas", "Docentes", "Salas", "TiposSala", "Turmas", "Disciplinas", "Cursos",
                               "Categorias", "AtribuicaoDisciplinas", "Aulas"})
        EXPECT_EQ(ContaEscola(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), 0)
            << tabela;
}

TEST(EscolaInicial, AnExistingFileIsNeverWrittenOver) {
    QTemporaryDir dir;
    const QString vazia = dir.filePath(QStringLiteral("Orvo.mdb"));
    ASSERT_EQ(CEscolaInicial::CriaVazia(vazia, nullptr), CEscolaInicial::EResultado::Criada);
    const QByteArray antes = ResumoFicheiro(vazia);
    QString erro;
    // A school that holds no term yet is a school all the same.
    EXPECT_EQ(CEscolaInicial::CriaDemo(vazia, &erro), CEscolaInicial::EResultado::JaExiste);
    EXPECT_TRUE(erro.contains(QStringLiteral("já existe"))) << erro.toStdString();
    EXPECT_EQ(CEscolaInicial::CriaVazia(vazia, &erro), CEscolaInicial::EResultado::JaExiste);
    EXPECT_EQ(ResumoFicheiro(vazia), antes);

    const QString outra = dir.filePath(QStringLiteral("Demo.mdb"));
    EXPECT_EQ(CEscolaInicial::CriaDemo(outra, &erro), CEscolaInicial::EResultado::Criada)
        << erro.toStdString();
    CADODatabase db;
    db.Open(outra);
    EXPECT_EQ(ContaEscola(db, QStringLiteral("SELECT COUNT(*) FROM Epocas")), 1);

    EXPECT_EQ(CEscolaInicial::CriaVazia(dir.filePath(QStringLiteral("nada/Escola.mdb")), &erro),
              CEscolaInicial::EResultado::Erro);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nada"))));
    EXPECT_EQ(CEscolaInicial::CriaVazia(QString(), &erro), CEscolaInicial::EResultado::Erro);
}

// The command as the main job runs it, with its own data folder.
class ComandoDemo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pastaDados = dir.filePath(QStringLiteral("dados"));
        QSettings sistema(dir.filePath(QStringLiteral("etc/Zelt/ORVO/18.ini")), QSettings::IniFormat);
        sistema.setValue(QStringLiteral("OrvoDir"), pastaDados);
        sistema.sync();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
    }
    int Corre(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("etc")));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORVO_DEMO_PROGRAMA), args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "orvo-demo did not end";
            return -1;
        }
        saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString PorOmissao() const { return QDir(pastaDados).filePath(QStringLiteral("Orvo.mdb")); }

    QTemporaryDir dir;
    QString pastaDados;
    QString saida;
};

TEST_F(ComandoDemo, TheDefaultDatabaseGetsTheDemoOnlyWhereThereIsNoFile) {
    ASSERT_EQ(Corre({QStringLiteral("--empty")}), 0) << saida.toStdString();
    ASSERT_TRUE(QFileInfo::exists(PorOmissao())) << saida.toStdString();
    const QByteArray vazia = ResumoFicheiro(PorOmissao());
    // The main job's set-up leaves the school's own (empty) database as it is.
    EXPECT_EQ(Corre({QStringLiteral("--default")}), 0) << saida.toStdString();
    EXPECT_EQ(ResumoFicheiro(PorOmissao()), vazia);
    // A second empty school over it is refused.
    EXPECT_EQ(Corre({QStringLiteral("--empty")}), 1);
    EXPECT_TRUE(saida.contains(QStringLiteral("já existe"))) << saida.toStdString();
    EXPECT_EQ(ResumoFicheiro(PorOmissao()), vazia);

    ASSERT_TRUE(QFile::remove(PorOmissao()));
    EXPECT_EQ(Corre({QStringLiteral("--default")}), 0) << saida.toStdString();
    CADODatabase db;
    db.Open(PorOmissao());
    EXPECT_EQ(ContaEscola(db, QStringLiteral("SELECT COUNT(*) FROM Epocas")), 1);
}

TEST_F(ComandoDemo, AnEmptySchoolGoesWhereTheCommandSays) {
    const QString path = dir.filePath(QStringLiteral("Escola.mdb"));
    EXPECT_EQ(Corre({QStringLiteral("--empty"), path}), 0) << saida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(PorOmissao()));
    EXPECT_EQ(Corre({QStringLiteral("--empty"), path, QStringLiteral("outro.mdb")}), 2);
}

} // namespace
