#include "optim/search/DistanciasSolucoes.h"

#include "model/Epoca.h"
#include "store/StoreFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Term 1 "T1" with 7A's two POR lessons at (1, 1) and (2, 1); term 2 "T2" an unchanged copy;
// term 3, with a sigla longer than 15 characters, has the second lesson moved to (3, 4).
class DistanciasTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Aula(QStringLiteral("7A"), QStringLiteral("POR"), 1, 1);
        Aula(QStringLiteral("7A"), QStringLiteral("POR"), 2, 1);
        tab = Abre();
        ASSERT_EQ(tab->CopiaEpocaNova(1, QStringLiteral("T2"), 45000.0), 2);
        ASSERT_EQ(tab->CopiaEpocaNova(1, Longa, 45000.0), 3);
        Exec("UPDATE Aulas SET Dia = 3, Hora = 4 WHERE NumEpoca = 3 AND Dia = 2");
        tab->ActualizaEpocas();
    }
    QStringList Linhas(const QString& caminho) {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        QStringList linhas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(linhas.takeLast(), QString()); // every line ends in CR LF
        return linhas;
    }

    const QString Longa = QStringLiteral("SiglaMuitoComprida");
    const QString Cabecalho =
        QStringLiteral("Época_1; Época_2; HAMMING; POSIÇÃO; EUCLIDEANA; CUSTO; HASH VALUE;");
    std::unique_ptr<TabHora> tab;
};

} // namespace

TEST_F(DistanciasTest, TheOpenTermAgainstItselfGivesFiveZeros) {
    CDistanciasSolucoes d(tab.get(), {1, 2}, false);
    d.Calcula();
    const QStringList texto = d.GetTexto().split(QLatin1Char('\n'));
    ASSERT_EQ(texto.size(), 4); // heading, two terms, the empty end
    EXPECT_EQ(texto[0], QStringLiteral("Época     \tHAMMING\tPOSIÇÃO\t\tEUCLIDEANA\tCUSTO\tHASH VALUE"));
    EXPECT_EQ(texto[1], QStringLiteral("T1                 \t0\t0\t\t0.00\t0.00\t0"));
    EXPECT_EQ(texto[2], QStringLiteral("T2                 \t0\t0\t\t0.00\t0.00\t0"));
    // The file sits next to the database and compares the open term's stored lessons.
    EXPECT_EQ(QFileInfo(d.GetCaminhoFicheiro()).dir(), QFileInfo(school.path).dir());
    EXPECT_EQ(QFileInfo(d.GetCaminhoFicheiro()).fileName(), QStringLiteral("Distancias.dat"));
    EXPECT_EQ(Linhas(d.GetCaminhoFicheiro()),
              (QStringList{Cabecalho, QStringLiteral("T1; T1; 0; 0; 0.00; 0.00; 0;"),
                           QStringLiteral("T1; T2; 0; 0; 0.00; 0.00; 0;")}));
}

TEST_F(DistanciasTest, ThreeTermsEntreSiGiveThePairsInOrder) {
    CDistanciasSolucoes d(tab.get(), {1, 2, 3}, true);
    d.Calcula();
    const QStringList linhas = Linhas(d.GetCaminhoFicheiro());
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], Cabecalho);
    EXPECT_EQ(linhas[1], QStringLiteral("T1; T2; 0; 0; 0.00; 0.00; 0;"));
    const QStringList p13 = linhas[2].split(QStringLiteral("; "));
    const QStringList p23 = linhas[3].split(QStringLiteral("; "));
    ASSERT_EQ(p13.size(), 7); // the last field keeps its closing ";"
    // The sigla is written whole; the moved lesson has no partner; decimals take a point.
    EXPECT_EQ(p13.mid(0, 3), (QStringList{QStringLiteral("T1"), Longa, QStringLiteral("1")}));
    EXPECT_TRUE(p13[4].contains(QLatin1Char('.'))) << linhas[2].toStdString();
    EXPECT_GT(p13[4].toDouble(), 0.0);
    EXPECT_EQ(p23.mid(0, 3), (QStringList{QStringLiteral("T2"), Longa, QStringLiteral("1")}));
    EXPECT_EQ(p23.mid(3), p13.mid(3)); // T2 is T1's copy
    // On screen the sigla is cut to 15 characters.
    EXPECT_TRUE(d.GetTexto().contains(Longa.left(15) + QStringLiteral("    \t1\t")))
        << d.GetTexto().toStdString();
}

TEST_F(DistanciasTest, MissingTermsAreLeftOutAndAFileThatCannotBeMadeStopsNothing) {
    CDistanciasSolucoes d(tab.get(), {9, 1, 3}, true);
    d.SetPasta(school.path + QStringLiteral(".nao-existe/sub"));
    d.Calcula();
    EXPECT_EQ(d.GetTexto().count(QLatin1Char('\n')), 3); // heading, T1 and term 3
    EXPECT_FALSE(QFileInfo::exists(d.GetCaminhoFicheiro()));
    EXPECT_TRUE(recorder->errors.isEmpty());
}
