// The files of an open database (the file under any name, and the "-wal", "-shm" and "-journal"
// files beside it) are never written, replaced or opened by the code that takes a file somebody
// chose: an export's target, a file to import, another database to read. Each is refused with
// its reason, and the database stays whole: its files are the same files and a fresh connection
// reads the school.
#include "store/StoreFixture.h"

#include "db/ADORecordset.h"
#include "interchange/XmlDocumento.h"
#include "platform/FicheiroSaida.h"
#include "support/NomeCaso.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <sys/stat.h>

namespace {

const QString kRazao = QStringLiteral("é um ficheiro da base de dados aberta");

struct SFicheiroDaBase {
    const char* nome;
    // The path, from the database's.
    QString (*caminho)(const QString& base, const QTemporaryDir& outra);
};

class FicheirosBaseAberta : public StoreFixture, public ::testing::WithParamInterface<SFicheiroDaBase> {
protected:
    // The device and inode of the file at the path (zeros without one).
    static std::pair<dev_t, ino_t> Identidade(const QString& caminho) {
        struct stat estado {};
        if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0)
            return {};
        return {estado.st_dev, estado.st_ino};
    }
    QTemporaryDir outra;
};

void PrintTo(const SFicheiroDaBase& caso, std::ostream* os) {
    *os << caso.nome;
}

} // namespace

TEST_P(FicheirosBaseAberta, IsNeitherWrittenNorReadAndTheDatabaseStaysWhole) {
    std::unique_ptr<TabHora> tab = Abre();
    Exec("UPDATE Turmas SET Titulo=? WHERE Sigla='7A'", {QStringLiteral("Sétimo A, no registo")});
    const QString wal = school.path + QStringLiteral("-wal");
    ASSERT_TRUE(QFileInfo::exists(wal));
    const auto base = Identidade(school.path);
    const auto registo = Identidade(wal);
    const QString caminho = GetParam().caminho(school.path, outra);

    QString erro;
    EXPECT_EQ(CFicheiroSaida::Grava(caminho, QByteArrayLiteral("exportação"), erro),
              CFicheiroSaida::ErroAbertura);
    EXPECT_EQ(erro, kRazao);

    CXmlDocumento xml;
    EXPECT_FALSE(xml.Carrega(caminho, erro));
    EXPECT_EQ(erro, kRazao);

    // Another database to read: refused before SQLite opens it (a file not there yet is missing).
    recorder->errors.clear();
    EXPECT_EQ(tab->AbreBaseDadosExterna(caminho), nullptr);
    if (QFileInfo::exists(caminho)) {
        EXPECT_EQ(Caixas(), QStringList{QStringLiteral(
                                "Impossivel ler base de dados que já está a ser utilizada pelo Orvo!")});
    }

    EXPECT_EQ(Identidade(school.path), base);
    EXPECT_EQ(Identidade(wal), registo);
    EXPECT_FALSE(QFileInfo::exists(school.path + QStringLiteral("-journal")));
    CADODatabase fresca;
    fresca.Open(school.path);
    CADORecordset rs(&fresca);
    rs.Open(QStringLiteral("SELECT Titulo FROM Turmas WHERE Sigla='7A'"), QVariantList());
    QString titulo;
    rs.GetFieldValueString(0, titulo);
    EXPECT_EQ(titulo, QStringLiteral("Sétimo A, no registo"));
}

INSTANTIATE_TEST_SUITE_P(
    Ficheiros, FicheirosBaseAberta,
    ::testing::Values(
        SFicheiroDaBase{"o ficheiro", [](const QString& base, const QTemporaryDir&) { return base; }},
        SFicheiroDaBase{"uma ligacao para ele",
                        [](const QString& base, const QTemporaryDir& outra) {
                            const QString ligacao = outra.filePath(QStringLiteral("ligacao.db"));
                            std::filesystem::create_symlink(base.toStdString(), ligacao.toStdString());
                            return ligacao;
                        }},
        SFicheiroDaBase{"o registo wal",
                        [](const QString& base, const QTemporaryDir&) { return base + "-wal"; }},
        SFicheiroDaBase{"a memoria shm",
                        [](const QString& base, const QTemporaryDir&) { return base + "-shm"; }},
        SFicheiroDaBase{"o diario que ainda nao existe",
                        [](const QString& base, const QTemporaryDir&) { return base + "-journal"; }}),
    NomeCaso());

// The same names beside a database that nobody has open are ordinary files.
TEST(FicheirosBaseFechada, AreWrittenAndReadAsAnyOther) {
    QTemporaryDir pasta;
    const QString base = pasta.filePath(QStringLiteral("Orvo.mdb"));
    for (const QString& caminho : {base, base + QStringLiteral("-wal")}) {
        QString erro;
        EXPECT_EQ(CFicheiroSaida::Grava(caminho, QByteArrayLiteral("<a/>"), erro), CFicheiroSaida::Gravado)
            << erro.toStdString();
        CXmlDocumento xml;
        EXPECT_TRUE(xml.Carrega(caminho, erro)) << erro.toStdString();
    }
}
