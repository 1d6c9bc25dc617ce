/*
 * Checks how the colour page moves a term's five colours between the Cores table, its samples on
 * screen and the open term. The fixture stores a row and opens the term on it; each test then puts
 * the page in a small sheet and clicks its real buttons. The colour dialog is replaced by a
 * function that records the colour it was opened on and answers with whatever the test last put in
 * resposta, so resposta must be set before the click that uses it.
 */
#include "store/StoreFixture.h"
#include "support/Screens.h"

#include "controls/CorStatic.h"
#include "model/Epoca.h"
#include "termsetup/ColorPage.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The smallest set-up sheet around the page: OK applies and closes, Aplicar applies and stays
// (enabled while the page is changed), Cancelar closes.
class FolhaCores : public QDialog {
public:
    // The signal tells only of changes made after the connect, so Aplicar takes its first state
    // from IsModified. OK calls OnApply without looking at IsModified; leaving an unchanged term
    // unwritten is therefore up to the page, and the first test relies on that.
    explicit FolhaCores(TabHora* tabHora) {
        auto* botoes = new QDialogButtonBox(this);
        ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        aplicar = botoes->addButton(QStringLiteral("Aplicar"), QDialogButtonBox::ApplyRole);
        pagina = new CColorPage(tabHora, this);
        aplicar->setEnabled(pagina->IsModified());
        connect(pagina, &CColorPage::modificada, aplicar, &QPushButton::setEnabled);
        connect(ok, &QPushButton::clicked, this, [this] {
            pagina->OnApply();
            accept();
        });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        connect(aplicar, &QPushButton::clicked, pagina, &CColorPage::OnApply);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pagina);
        layout->addWidget(botoes);
    }
    CColorPage* pagina;
    QPushButton *ok, *cancelar, *aplicar;
};

// Term 1 with its row of Cores; the colour dialog answered by the test, which keeps the colours
// it was opened on.
class ColorPageTest : public StoreFixture {
protected:
    // The row goes in before Abre, so the opened term already carries these colours.
    void SetUp() override {
        StoreFixture::SetUp();
        Linha("Cores", "NumEpoca CorAulas CorDias CorHoras CorTemposVazios CorTemposNaoLectivos",
              {1, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0xC0C0C0});
        tabHora = Abre();
        ASSERT_TRUE(tabHora->GetEpoca());
        // An invalid resposta, as a default QColor is, plays the user cancelling: the function
        // returns false and leaves escolhida untouched.
        CColorPage::SetEscolhaCor([this](const QColor& inicial, QColor& escolhida) {
            abertoEm.push_back(inicial);
            if (!resposta.isValid())
                return false;
            escolhida = resposta;
            return true;
        });
    }
    void TearDown() override {
        // The function is held statically by CColorPage and captures this fixture, so it must be
        // dropped before the fixture dies.
        CColorPage::SetEscolhaCor(nullptr);
        StoreFixture::TearDown();
    }
    // The stored colours in the order in which SetUp inserts them, so index 2 is CorHoras and
    // index 4 CorTemposNaoLectivos.
    QVariantList Linha1() {
        QVariantList v;
        for (const char* c : {"CorAulas", "CorDias", "CorHoras", "CorTemposVazios", "CorTemposNaoLectivos"})
            v << Scalar(QStringLiteral("SELECT %1 FROM Cores WHERE NumEpoca=1").arg(QLatin1String(c)))
                     .toLongLong();
        return v;
    }

    std::unique_ptr<TabHora> tabHora;
    QColor resposta;
    std::vector<QColor> abertoEm;
};

TEST_F(ColorPageTest, OpeningShowsTheTermColoursAndOkWithoutChangesWritesNothing) {
    FolhaCores folha(tabHora.get());
    CColorPage* p = folha.pagina;
    EXPECT_EQ(p->GetBotao(CColorPage::Horas)->text(), QStringLiteral("&Horas"));
    EXPECT_EQ(p->GetBotao(CColorPage::NaoLectivos)->text(), QStringLiteral("&Não Lectivos"));
    EXPECT_EQ(p->GetAmostra(CColorPage::Horas)->GetCor(), 0xFF0000u);
    EXPECT_EQ(p->GetAmostra(CColorPage::Dias)->GetCor(), 0x00FF00u);
    EXPECT_EQ(p->GetAmostra(CColorPage::Aulas)->GetCor(), 0x0000FFu);
    EXPECT_EQ(p->GetAmostra(CColorPage::TemposVazios)->GetCor(), 0x808080u);
    EXPECT_EQ(p->GetAmostra(CColorPage::NaoLectivos)->GetCor(), 0xC0C0C0u);
    EXPECT_FALSE(p->IsModified());
    EXPECT_FALSE(folha.aplicar->isEnabled());
    folha.show();
    SaveScreen(&folha, QStringLiteral("cores_pagina"));

    // A change made elsewhere meanwhile survives: the page rewrote nothing.
    Exec("UPDATE Cores SET CorHoras=1 WHERE NumEpoca=1");
    // The page still holds 0xFF0000 for Horas; if OK wrote it, the 1 just stored would be lost.
    QTest::mouseClick(folha.ok, Qt::LeftButton);
    EXPECT_EQ(folha.result(), QDialog::Accepted);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CorHoras FROM Cores WHERE NumEpoca=1")).toInt(), 1);
}

TEST_F(ColorPageTest, AChosenColourThenCancelLeavesTheTermAsItWas) {
    const QVariantList antes = Linha1();
    FolhaCores folha(tabHora.get());
    resposta = QColor(1, 2, 3);
    QTest::mouseClick(folha.pagina->GetBotao(CColorPage::Dias), Qt::LeftButton);
    EXPECT_EQ(folha.pagina->GetAmostra(CColorPage::Dias)->GetCor(), MakeOrvoColor(1, 2, 3));
    EXPECT_TRUE(folha.pagina->IsModified());
    EXPECT_TRUE(folha.aplicar->isEnabled());
    QTest::mouseClick(folha.cancelar, Qt::LeftButton);
    EXPECT_EQ(folha.result(), QDialog::Rejected);
    EXPECT_EQ(Linha1(), antes);
    // The term in memory must be spared too, not just the table.
    EXPECT_EQ(tabHora->GetEpoca()->GetCorDias(), 0x00FF00u);
}

TEST_F(ColorPageTest, ApplyReplacesTheTermRowOnceAndClearsTheChange) {
    FolhaCores folha(tabHora.get());
    folha.show();
    resposta = QColor(10, 20, 30);
    QTest::mouseClick(folha.pagina->GetBotao(CColorPage::Horas), Qt::LeftButton);
    resposta = QColor(200, 100, 50);
    QTest::mouseClick(folha.pagina->GetBotao(CColorPage::NaoLectivos), Qt::LeftButton);
    SaveScreen(&folha, QStringLiteral("cores_pagina_alterada"));
    QTest::mouseClick(folha.aplicar, Qt::LeftButton);

    // Two colours were changed, yet the term must still have exactly one row, neither doubled nor
    // missing.
    EXPECT_EQ(Count(QStringLiteral("Cores"), QStringLiteral("NumEpoca=1")), 1);
    EXPECT_EQ(Linha1(), (QVariantList{0x0000FF, 0x00FF00, static_cast<qlonglong>(MakeOrvoColor(10, 20, 30)),
                                      0x808080, static_cast<qlonglong>(MakeOrvoColor(200, 100, 50))}));
    EXPECT_EQ(tabHora->GetEpoca()->GetCorHoras(), MakeOrvoColor(10, 20, 30));
    EXPECT_FALSE(folha.pagina->IsModified());
    EXPECT_FALSE(folha.aplicar->isEnabled());

    // Applied: OK has nothing more to write.
    Exec("UPDATE Cores SET CorDias=7 WHERE NumEpoca=1");
    // The page holds 0x00FF00 for Dias, so the 7 survives only if Aplicar has cleared the change
    // and OK writes nothing.
    QTest::mouseClick(folha.ok, Qt::LeftButton);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CorDias FROM Cores WHERE NumEpoca=1")).toInt(), 7);
}

TEST_F(ColorPageTest, TheColourDialogAlwaysOpensOnBlackAndItsCancelChangesNothing) {
    FolhaCores folha(tabHora.get());
    resposta = QColor(9, 9, 9);
    QTest::mouseClick(folha.pagina->GetBotao(CColorPage::Aulas), Qt::LeftButton);
    // The second click on the same button finds a sample that is already (9, 9, 9); the dialog
    // must open on black all the same.
    QTest::mouseClick(folha.pagina->GetBotao(CColorPage::Aulas), Qt::LeftButton);
    QTest::mouseClick(folha.pagina->GetBotao(CColorPage::TemposVazios), Qt::LeftButton);
    ASSERT_EQ(abertoEm.size(), 3u);
    for (const QColor& c : abertoEm)
        EXPECT_EQ(c, QColor(Qt::black));

    // A new sheet is needed because the first is already modified, which would hide whether a
    // cancelled choice marks the page as changed.
    FolhaCores outra(tabHora.get());
    resposta = QColor();
    QTest::mouseClick(outra.pagina->GetBotao(CColorPage::Horas), Qt::LeftButton);
    EXPECT_EQ(outra.pagina->GetAmostra(CColorPage::Horas)->GetCor(), 0xFF0000u);
    EXPECT_FALSE(outra.pagina->IsModified());
    EXPECT_FALSE(outra.aplicar->isEnabled());
}

} // namespace
