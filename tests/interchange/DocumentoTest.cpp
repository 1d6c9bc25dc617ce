#include "LoteFixture.h"

#include "support/DocxLeitor.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const char* kDoc = "word/document.xml";

// One Word document of the store's classes, each with its floating legend.
class Documento : public LoteFixture {
protected:
    void SetUp() override {
        LoteFixture::SetUp();
        Exec("UPDATE Epocas SET Legenda_Turmas=1, Leg_Turmas_Fixa=0 WHERE NumEpoca=1");
        Turma(QStringLiteral("8B"), 2);
        Turma(QStringLiteral("9C"), 3, 2);
        Turma(QStringLiteral("10D"), 4);
        AbreEscola();
    }
    QList<TemHorario*> Lista(int n) const { return Turmas(QStringList{"7A", "8B", "9C", "10D"}.mid(0, n)); }
};

TEST_F(Documento, PagesFollowEachOtherWithBreaksUnderTheFirstPagesHeaderAndFooter) {
    const QString caminho = Caminho(QStringLiteral("turmas.docx"));
    auto observador = Exporta(Lista(3), caminho, 0, 1);
    Guarda(caminho, QStringLiteral("turmas.docx"));
    DocxLeitor docx(caminho);
    ASSERT_TRUE(docx.aberto);
    EXPECT_EQ(docx.Conta(kDoc, "//w:br[@w:type='page']"), 2);
    // A page's grid is the table with a row per hour; one per timetable.
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:tbl[count(w:tr) = 7]"), 3);
    // Each page's break opens the paragraph that starts it, in front of its grid.
    EXPECT_EQ(docx.Conta(kDoc, "//w:p[w:r[1]/w:br[@w:type='page']]"), 2);
    EXPECT_EQ(docx.Conta(kDoc, "/w:document/w:body/w:sectPr"), 1);
    EXPECT_EQ(docx.Conta(kDoc, "//w:sectPr"), 1);
    // The header and the footer are the first page's, once.
    EXPECT_EQ(docx.Conta("word/orvo_header.xml", "/w:hdr/w:p"), 2);
    EXPECT_EQ(docx.Texto("word/orvo_footer.xml", "string(/w:ftr)"),
              QStringLiteral("Horário elaborado em 5/3/2024, às 14:30. "));
    // One floating legend per page, each with an id of its own.
    const int caixas = docx.Conta(kDoc, "//wp:docPr");
    EXPECT_EQ(caixas, 3);
    std::set<QString> ids;
    for (int i = 1; i <= caixas; ++i)
        ids.insert(
            docx.Texto(kDoc, QStringLiteral("string((//wp:docPr)[%1]/@id)").arg(i).toUtf8().constData()));
    EXPECT_EQ(ids.size(), static_cast<size_t>(caixas));
    // Each legend hangs from its own page: after the break that opens it.
    EXPECT_EQ(docx.Conta(kDoc, "//w:p[w:r/w:br[@w:type='page']][w:r/mc:AlternateContent]"), 2);
    EXPECT_EQ(docx.Conta("word/_rels/document.xml.rels", "//pr:Relationship[@Id='rIdOrvoCabecalho']"), 1);
    EXPECT_EQ(observador->Itens(), (std::vector<ObservadorLote::Item>{{"7A", 0}, {"8B", 0}, {"9C", 0}}));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Documento, OneTimetableHasNoBreak) {
    const QString caminho = Caminho(QStringLiteral("um.docx"));
    Exporta(Lista(1), caminho, 0, 1);
    DocxLeitor docx(caminho);
    EXPECT_EQ(docx.Conta(kDoc, "//w:br"), 0);
    EXPECT_EQ(docx.Conta(kDoc, "//wp:docPr"), 1);
    EXPECT_EQ(docx.Conta("word/orvo_header.xml", "/w:hdr/w:p"), 2);
}

TEST_F(Documento, EachPageTakesItsShareOfTheProgress) {
    Exporta(Lista(4), Caminho(QStringLiteral("quatro.docx")), 0, 1);
    // The page writer of timetable i (from 0) of 4 gets the share i / 4 and the count 4: over the
    // 5 days of its grid it posts 1 + 100 x (i / 4 + (d / 5) / 4).
    std::vector<int> esperado;
    for (int i = 0; i < 4; ++i)
        for (int d = 1; d <= 5; ++d)
            esperado.push_back(std::min(100, 1 + static_cast<int>(100.0 * (i / 4.0 + (d / 5.0) / 4.0))));
    const std::vector<int> progresso = Progresso();
    EXPECT_EQ(progresso, esperado);
    ASSERT_EQ(progresso.size(), 20u);
    const std::vector<int> terceira(progresso.begin() + 10, progresso.begin() + 15);
    EXPECT_EQ(terceira, (std::vector<int>{56, 61, 66, 71, 76}));
}

TEST_F(Documento, WithoutTheTemplateNothingIsWritten) {
    QTemporaryDir vazia;
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), vazia.path());
    const QString caminho = Caminho(QStringLiteral("sem.docx"));
    auto observador = Exporta(Lista(2), caminho, 0, 1);
    ASSERT_EQ(recorder->errors.size(), 2);
    EXPECT_EQ(recorder->errors[1].trimmed(), QStringLiteral("Não existe ficheiro 'Horario.dotx'."));
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_TRUE(observador->Itens().empty());
    EXPECT_EQ(observador->Fins(), 1);
}

} // namespace
