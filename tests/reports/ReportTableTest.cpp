// The list base: sorts, the positional column, the CSV export and the pages.
#include "support/GuiApp.h"
#include "support/RecordingMessageHandler.h"

#include "platform/FileChooser.h"
#include "reports/ReportCsv.h"
#include "reports/ReportImpressao.h"
#include "reports/ReportTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Rows (1, B, 10), (2, A, 9), (3, B, 9) under a positional "No.", a text and a number column.
ReportTable Tres(int tipoColuna2 = ReportColuna::TipoNumero) {
    ReportTable t;
    t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoNumero, false);
    t.AddColuna(QStringLiteral("Letra"));
    t.AddColuna(QStringLiteral("Valor"), 0, tipoColuna2);
    // The values make each kind of comparison give its own order: as numbers 9, 9, 10, but as text
    // "10" before "9". The two 9s and the two Bs are ties, which show whether a sort is stable.
    t.AddLinha({"1", "B", "10"});
    t.AddLinha({"2", "A", "9"});
    t.AddLinha({"3", "B", "9"});
    return t;
}

// Reads by shown position, not by index in the table, so the result follows the current sort.
QStringList Coluna(const ReportTable& t, int c) {
    QStringList textos;
    for (int p = 0; p < t.NumLinhasExibidas(); ++p)
        textos << t.TextoExibido(p, c);
    return textos;
}

} // namespace

TEST(ReportTableTest, HeadingClicksSortStablyAndAlternate) {
    ReportTable t = Tres();
    // The first click on a heading sorts downwards, the next one on the same heading upwards.
    // LinhasExibidas gives the index of the stored row at each shown position.
    ASSERT_TRUE(t.ClicaCabecalho(2));
    EXPECT_EQ(t.LinhasExibidas(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Coluna(t, 2), (QStringList{"10", "9", "9"}));
    ASSERT_TRUE(t.ClicaCabecalho(2));
    EXPECT_EQ(t.LinhasExibidas(), (std::vector<int>{1, 2, 0}));
    // The positional column keeps reading 1, 2, 3, on screen and in the export.
    EXPECT_EQ(Coluna(t, 0), (QStringList{"1", "2", "3"}));
    // Position 0 now holds stored row 1, (2, A, 9); its own number 2 gives way to its place, 1.
    EXPECT_EQ(t.CamposExportados(0), (QStringList{"1", "A", "9"}));
    EXPECT_EQ(t.CamposExportados(2), (QStringList{"3", "B", "10"}));
    // Column 0 does not sort while it is positional.
    EXPECT_FALSE(t.ClicaCabecalho(0));
    // The refused click leaves the earlier sort in force.
    EXPECT_EQ(t.LinhasExibidas(), (std::vector<int>{1, 2, 0}));
    // Equal keys keep their order in both directions.
    ASSERT_TRUE(t.ClicaCabecalho(1));
    // The sort starts from the order on screen, {1, 2, 0}: B goes first downwards, and the two Bs
    // stay as 2, 0. Starting from the stored rows would give {0, 2, 1}.
    EXPECT_EQ(t.LinhasExibidas(), (std::vector<int>{2, 0, 1}));
}

TEST(ReportTableTest, NumbersAndTextsCompareByTheirKind) {
    struct Caso {
        int tipo;
        std::vector<int> ascendente;
    } casos[] = {{ReportColuna::TipoNumero, {1, 2, 0}}, {ReportColuna::TipoTexto, {0, 1, 2}}};
    for (const Caso& c : casos) {
        ReportTable t = Tres(c.tipo);
        t.Ordena(2, true);
        EXPECT_EQ(t.LinhasExibidas(), c.ascendente) << c.tipo;
    }
    // The number is read past leading blanks and up to the unit; a text without one counts as 0.
    EXPECT_DOUBLE_EQ(ReportTable::Numero(QStringLiteral(" 2.5 H")), 2.5);
    EXPECT_DOUBLE_EQ(ReportTable::Numero(QStringLiteral("-2.0")), -2.0);
    EXPECT_DOUBLE_EQ(ReportTable::Numero(QStringLiteral("x")), 0.0);
    // Character codes put upper case first and accented letters last; the collation does not.
    EXPECT_TRUE(
        ReportTable::Precede(QStringLiteral("Z"), QStringLiteral("a"), ReportColuna::TipoCodigo, true));
    // By code, b is 98 and Á is 193, so b goes first; the text comparison below puts Á with the
    // letter A.
    EXPECT_TRUE(
        ReportTable::Precede(QStringLiteral("b"), QStringLiteral("Á"), ReportColuna::TipoCodigo, true));
    EXPECT_TRUE(
        ReportTable::Precede(QStringLiteral("Á"), QStringLiteral("b"), ReportColuna::TipoTexto, true));
    EXPECT_TRUE(ReportTable::Precede(QStringLiteral("1 / 2 / 2024"), QStringLiteral("3 / 1 / 2025"),
                                     ReportColuna::TipoData, true));
    // An empty date does not go before a real one when sorting upwards.
    EXPECT_FALSE(ReportTable::Precede(QStringLiteral(""), QStringLiteral("3 / 1 / 2025"),
                                      ReportColuna::TipoData, true));
}

TEST(ReportTableTest, BlocksMoveWholeAndLinesWithoutKeyGoLast) {
    ReportTable t;
    t.AddColuna(QStringLiteral("Código"));
    t.AddColuna(QStringLiteral("Nome"));
    // Makes column 0 an ordinary key column instead of a positional one. Its texts then also
    // decide which blocks have a key.
    t.primeiraColunaOrdena = true;
    t.AddLinha({"B", "Bruno"});
    // The false ties the line to the one above it: the two move as one block, and this line is not
    // compared by itself.
    t.AddLinha({" ", "aula b"}, false);
    // Starts a block of its own, but its empty first column leaves that block without a key.
    t.AddLinha({"", "Sem código"});
    t.AddLinha({"A", "Ana"});
    t.AddLinha({" ", "aula a1"}, false);
    t.AddLinha({" ", "aula a2"}, false);
    t.Ordena(1, true);
    EXPECT_EQ(t.LinhasExibidas(), (std::vector<int>{3, 4, 5, 0, 1, 2}));
    t.Ordena(1, false);
    // Downwards by name, "Sem código" would come before Bruno. It stays last because its code is
    // empty, even though the sort is on column 1.
    EXPECT_EQ(t.LinhasExibidas(), (std::vector<int>{0, 1, 3, 4, 5, 2}));
}

TEST(ReportTableTest, PositionalColumnNumbersBlocks) {
    ReportTable t;
    t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoTexto, false);
    t.AddColuna(QStringLiteral("Nome"));
    t.AddLinha({"1", "Rui"});
    t.AddLinha({" ", "aula"}, false);
    t.AddLinha({"2", "Ana"});
    ASSERT_TRUE(t.ClicaCabecalho(1));
    ASSERT_TRUE(t.ClicaCabecalho(1));
    // Only lines that start a block are numbered: Ana is 1 and Rui 2, while the lesson under Rui
    // keeps its blank and takes no number.
    EXPECT_EQ(Coluna(t, 0), (QStringList{"1", "2", " "}));
    EXPECT_EQ(Coluna(t, 1), (QStringList{"Ana", "Rui", "aula"}));
}

class ReportCsvTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScopedMessageRecorder recorder;

    // Read without text translation, so the line ends are compared as the bytes on disk. A file
    // that does not open gives an empty array, which fails against the expected content.
    QByteArray Le(const QString& nome) {
        QFile f(dir.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ReportCsvTest, ExportQuotesFieldsWithSeparatorsAndCompletesTheName) {
    ReportTable t;
    t.tituloExportacao = QStringLiteral("Lista de Créditos");
    t.AddColuna(QStringLiteral("Nome"));
    t.AddLinha({"Silva; Ana"});
    t.AddLinha({"Çé"});
    // The path has no extension, so the file is written as lista.csv.
    ASSERT_TRUE(ReportCsv::Grava(t, dir.filePath(QStringLiteral("lista"))));
    // One byte per accented letter, a separator after every field, the last included, and CRLF
    // line ends. The literal is split after \xe9 because the d that follows is a hexadecimal digit
    // and would be taken into the escape.
    EXPECT_EQ(Le(QStringLiteral("lista.csv")),
              QByteArray("Lista de Cr\xe9"
                         "ditos\r\nNome;\r\n\"Silva; Ana\";\r\n\xc7\xe9;\r\n"));
    // An extension in another case counts as present, so no second one is added.
    ASSERT_TRUE(ReportCsv::Grava(t, dir.filePath(QStringLiteral("X.CSV"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("X.CSV"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("X.CSV.csv"))));
    t.nomeExportacao = QStringLiteral("Turmas Disciplina A/B");
    // The slash would be read as a folder in a path, so the proposed name has an underscore
    // instead.
    EXPECT_EQ(ReportCsv::NomeProposto(t), QStringLiteral("Turmas Disciplina A_B.csv"));
    EXPECT_TRUE(recorder->errors.isEmpty());
}

// A chooser that answers with one path.
class EscolheCaminho : public CFileChooser {
public:
    explicit EscolheCaminho(QString c) : caminho(std::move(c)) {}
    // Keeps the title and the proposed name it was asked with, for the test to check, and answers
    // as a user who accepts the path with the first filter.
    bool EscolheFicheiroGravar(const QString& t, const QStringList&, const QStringList&, const QString&,
                               const QString& n, QString& c, int& f) override {
        titulo = t;
        nome = n;
        c = caminho;
        f = 1;
        return true;
    }
    QString caminho, titulo, nome;
};

TEST_F(ReportCsvTest, FailuresShowTheBoxAndLeaveNoFile) {
    ReportTable t;
    t.nomeExportacao = QStringLiteral("Salas");
    t.AddColuna(QStringLiteral("Sala"));
    // Enough rows to go far past the 100-byte limit set further down.
    for (int i = 0; i < 2000; ++i)
        t.AddLinha({QStringLiteral("Sala número %1").arg(i)});

    const QString semPasta = dir.filePath(QStringLiteral("nao/existe.csv"));
    auto escolha = std::make_shared<EscolheCaminho>(semPasta);
    // The chooser is shared by the whole process. The previous one is put back right after the
    // export, before any ASSERT could leave the test early.
    auto anterior = CFileChooser::Install(escolha);
    EXPECT_FALSE(ReportCsv::Exporta(t));
    CFileChooser::Install(anterior);
    EXPECT_EQ(escolha->titulo, QStringLiteral("Exportar Para"));
    EXPECT_EQ(escolha->nome, QStringLiteral("Salas.csv"));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(
        recorder->errors[0].startsWith(QStringLiteral("Erro na abertura do ficheiro ") + semPasta + ". "));
    EXPECT_FALSE(QFile::exists(semPasta));

    // A write that the file-size limit cuts short: the box, and the file is gone.
    const QString cheio = dir.filePath(QStringLiteral("cheio.csv"));
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    // By default this signal ends the process. Ignored, it lets the write past the limit fail with
    // an error that Grava can report.
    auto* sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit pequeno = antes;
    // Only the soft limit is lowered; with the hard limit untouched, the old value can be set
    // again without privileges.
    pequeno.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    const bool gravou = ReportCsv::Grava(t, cheio);
    // The limit and the signal hold for the whole process, so both are restored before the result
    // is checked.
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    EXPECT_FALSE(gravou);
    ASSERT_EQ(recorder->errors.size(), 2);
    EXPECT_TRUE(
        recorder->errors[1].startsWith(QStringLiteral("Erro na abertura do ficheiro ") + cheio + ". "));
    EXPECT_FALSE(QFile::exists(cheio));
}

TEST(ReportPaginasTest, BlocksStayWholeUnlessTallerThanAPage) {
    struct Caso {
        std::vector<int> blocos;
        int porPagina;
        std::vector<std::pair<int, int>> paginas;
    } casos[] = {
        {{}, 10, {{0, 0}}},
        {{1, 1, 1}, 2, {{0, 2}, {2, 1}}},
        {{3, 4}, 5, {{0, 3}, {3, 4}}},
        {{2, 12, 1}, 5, {{0, 2}, {2, 5}, {7, 5}, {12, 3}}},
        {{2, 12, 4}, 5, {{0, 2}, {2, 5}, {7, 5}, {12, 2}, {14, 4}}},
        {{5}, 0, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
    };
    for (const Caso& c : casos) {
        std::vector<std::pair<int, int>> obtidas;
        for (const SPaginaRelatorio& p : PaginaBlocos(c.blocos, c.porPagina))
            obtidas.emplace_back(p.primeira, p.numLinhas);
        EXPECT_EQ(obtidas, c.paginas) << c.blocos.size() << " blocos, " << c.porPagina << " por página";
    }
}

TEST(ReportPaginasTest, FooterNamesTheMomentOfPrinting) {
    // The moment is passed in, so the text does not depend on the clock. Day and month have no
    // leading zero, the time has two digits.
    EXPECT_EQ(RodapeRelatorio(QDateTime(QDate(2025, 3, 3), QTime(9, 5))),
              QStringLiteral("Relatório elaborado em 3/3/2025, às 09:05. "));
}
