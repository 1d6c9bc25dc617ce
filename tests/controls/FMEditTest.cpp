#include "controls/FMEdit.h"
#include "controls/SpinAnexo.h"

#include "support/ContaFoco.h"
#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const QString kDigitos = QStringLiteral("0123456789");

// A window with the box under test and a second box to move the focus to.
class FMEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QHBoxLayout(&janela);
        layout->addWidget(new QLabel(QStringLiteral("Peso:"), &janela));
        edit = new FMEdit(&janela);
        outro = new QLineEdit(&janela);
        layout->addWidget(edit);
        layout->addWidget(outro);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        edit->setFocus();
        QCoreApplication::processEvents();
    }

    // Pastes the text through the clipboard, as Ctrl+V does.
    void Cola(const QString& texto) {
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    // Moves the focus to the other box and lets the box take it back (posted by its focus-out).
    void Sai() {
        outro->setFocus();
        QCoreApplication::processEvents();
    }

    ScopedMessageRecorder recorder;
    QWidget janela;
    FMEdit* edit = nullptr;
    QLineEdit* outro = nullptr;
};

TEST_F(FMEditTest, DigitsWithACeilingReplaceAValueAboveIt) {
    edit->SetValidChars(kDigitos);
    edit->SetMax(10);
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    EXPECT_EQ(recorder->beeps, 0);
    SaveScreen(&janela, QStringLiteral("fmedit_teto"));

    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("9"));
    EXPECT_EQ(edit->text(), QStringLiteral("9"));
}

TEST_F(FMEditTest, ARefusedKeyBeepsOnceAndChangesNothing) {
    edit->SetValidChars(kDigitos);
    edit->SetMax(10);
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::keyClicks(edit, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(recorder->beeps, 1);
    // Backspace passes; the empty text reads as 0 and stays empty.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(recorder->beeps, 1);
}

TEST_F(FMEditTest, WithoutChecksTheBoxTakesAnything) {
    QTest::keyClicks(edit, QStringLiteral("a1-Z"));
    EXPECT_EQ(edit->text(), QStringLiteral("a1-Z"));
    EXPECT_TRUE(edit->IsValid());
    Sai();
    EXPECT_EQ(recorder->beeps, 0);
}

TEST_F(FMEditTest, APastedRefusedCharacterIsSelectedWhenLeavingAndKeepsTheFocus) {
    edit->SetValidChars(kDigitos);
    Cola(QStringLiteral("12a4"));
    EXPECT_EQ(edit->text(), QStringLiteral("12a4"));
    EXPECT_EQ(recorder->beeps, 0);
    EXPECT_FALSE(edit->IsValid());
    Sai();
    EXPECT_EQ(recorder->beeps, 1);
    EXPECT_EQ(edit->selectionStart(), 2);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("a4"));
    EXPECT_TRUE(edit->hasFocus());
    SaveScreen(&janela, QStringLiteral("fmedit_colado"));
}

TEST_F(FMEditTest, EveryRefusedCharacterBeepsAndTheLastOneStartsTheSelection) {
    edit->SetValidChars(kDigitos);
    Cola(QStringLiteral("a1b"));
    Sai();
    EXPECT_EQ(recorder->beeps, 2);
    EXPECT_EQ(edit->selectionStart(), 2);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("b"));
    EXPECT_TRUE(edit->hasFocus());
}

// Two boxes each holding a refused character (a code read from an older file). The user clicks
// from the first into the second: the first beeps, selects its character and takes the focus
// back; the second, which loses it to that and not to the user, does not take it back in turn.
// The focus then stays, however many events follow.
TEST_F(FMEditTest, TwoBoxesHoldingRefusedCharactersPassTheFocusOnceAndSettle) {
    auto* segundo = new FMEdit(&janela);
    janela.layout()->addWidget(segundo);
    for (FMEdit* e : {edit, segundo})
        e->SetValidChars(kDigitos);
    edit->setText(QStringLiteral("1é"));
    segundo->setText(QStringLiteral("ç2"));
    edit->setFocus();
    QCoreApplication::processEvents();
    CContaFoco conta{edit, segundo};
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        QTest::mouseClick(segundo, Qt::LeftButton);
        CContaFoco::Assenta();
        // Into the second box, and back into the first.
        EXPECT_EQ(conta.GetEntradas(), 2 * vez);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->selectedText(), QStringLiteral("é"));
        EXPECT_EQ(recorder->beeps, vez);
    }
    EXPECT_FALSE(segundo->IsValid());
    SaveScreen(&janela, QStringLiteral("fmedit_duas_recusas"));
}

// A box holding a refused character that the user did not leave, or cannot correct, lets the focus
// go without a beep: hidden (its window closed), read only (a form in read mode).
TEST_F(FMEditTest, ABoxTheUserCannotCorrectThereLetsTheFocusGo) {
    edit->SetValidChars(kDigitos);
    const struct {
        const char* nome;
        std::function<void()> sai;
    } casos[] = {
        {"escondida", [&] { edit->hide(); }},
        {"só de leitura",
         [&] {
             edit->setReadOnly(true);
             Sai();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        edit->show();
        edit->setReadOnly(false);
        edit->setText(QStringLiteral("1a"));
        edit->setFocus();
        QCoreApplication::processEvents();
        const int beeps = recorder->beeps;
        c.sai();
        CContaFoco::Assenta();
        EXPECT_EQ(recorder->beeps, beeps);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_FALSE(edit->IsValid());
    }
}

TEST(FMEditToInt, ReadsLikeTheUsualDecimalConversion) {
    const struct {
        const char* texto;
        int valor;
    } casos[] = {
        {"", 0}, {"abc", 0}, {"42", 42}, {"  7x", 7}, {"-3", -3}, {"+5", 5}, {"99999999999", 2147483647}};
    for (const auto& c : casos)
        EXPECT_EQ(FMEdit::ToInt(QString::fromLatin1(c.texto)), c.valor) << c.texto;
}

// A stored value longer than the box takes is shown whole and is no change; the user's edits
// are, and the next value shown starts again from the box's own limit.
TEST_F(FMEditTest, AStoredValueShowsWholeAndOnlyTheUsersEditIsAChange) {
    edit->SetValidChars(kDigitos);
    edit->SetComprimento(2);
    edit->SetLarguraCaracteres(2);
    edit->MostraValor(2147483647);
    EXPECT_EQ(edit->text(), QStringLiteral("2147483647"));
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()));
    EXPECT_FALSE(edit->IsAlterado());
    EXPECT_EQ(edit->ValorInt(-5), -5);
    SaveScreen(&janela, QStringLiteral("fmedit_valor_inteiro"));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit->IsAlterado());
    EXPECT_EQ(edit->ValorInt(-5), 214748364);
    edit->MostraValor(7);
    EXPECT_FALSE(edit->IsAlterado());
    QTest::keyClicks(edit, QStringLiteral("123"));
    EXPECT_EQ(edit->text(), QStringLiteral("71"));
}

// The ceiling replaces what the user types, never a stored value a key leaves as it is.
TEST_F(FMEditTest, TheCeilingActsOnlyOnAKeyThatChangesTheText) {
    edit->SetValidChars(kDigitos);
    edit->SetComprimento(3);
    edit->SetMax(99);
    edit->MostraValor(1500);
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Home, Qt::Key_A})
        QTest::keyClick(edit, tecla);
    EXPECT_EQ(edit->text(), QStringLiteral("1500"));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("99"));
}

// A box of 6 characters showing a stored value of 8 ("999999,0", as a saved number comes back
// with its decimal): what the user puts in goes in only as far as the text stays within 6, by
// every way into the box; keys that only shorten the value are his to make, and his undo takes
// the box back to the value shown. Typed over the whole value, eleven nines give six.
TEST_F(FMEditTest, WhatTheUserPutsIntoALongerValueIsHeldToTheBoxsLimit) {
    const QString mostrado = QStringLiteral("999999,0");
    const struct {
        const char* nome;
        std::function<void(FMEdit*)> altera;
        QString texto;
    } casos[] = {
        {"tudo escrito por cima",
         [](FMEdit* e) {
             e->selectAll();
             QTest::keyClicks(e, QStringLiteral("99999999999"));
         },
         QStringLiteral("999999")},
        {"uma tecla no fim", [](FMEdit* e) { QTest::keyClicks(e, QStringLiteral("5")); }, mostrado},
        {"um caracter trocado",
         [](FMEdit* e) {
             e->setSelection(7, 1);
             QTest::keyClicks(e, QStringLiteral("5"));
         },
         QStringLiteral("999999,")},
        {"apagado um a um",
         [](FMEdit* e) {
             QTest::keyClick(e, Qt::Key_Backspace);
             QTest::keyClick(e, Qt::Key_Backspace);
             QTest::keyClicks(e, QStringLiteral("12"));
         },
         QStringLiteral("999999")},
        {"colado com Ctrl+V",
         [](FMEdit* e) {
             QApplication::clipboard()->setText(QStringLiteral("12345678"));
             e->selectAll();
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("123456")},
        {"colado pelo menu",
         [](FMEdit* e) {
             QApplication::clipboard()->setText(QStringLiteral("12345678"));
             e->selectAll();
             e->paste();
         },
         QStringLiteral("123456")},
        {"anulado",
         [](FMEdit* e) {
             e->selectAll();
             QTest::keyClicks(e, QStringLiteral("1"));
             QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
         },
         mostrado},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        edit->SetComprimento(6);
        edit->MostraValor(mostrado);
        edit->setFocus();
        edit->end(false);
        caso.altera(edit);
        // What the menu's "Colar" put in is held at the event loop's next turn.
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), caso.texto);
        EXPECT_EQ(edit->text() == mostrado, !edit->IsAlterado());
    }
}

// A box of 6 characters showing a stored 99999999,5: "12345678,75" put over it is cut to "123456".
// One undo gives back the value shown, whichever way the paste came, and undoing again leaves it;
// a redo gives back the text as cut, and an undo after it the value shown again; a character
// deleted after the paste is undone first, then the paste.
TEST_F(FMEditTest, AnUndoAfterAPasteTheLimitCutGivesBackTheValueBeforeIt) {
    const QString mostrado = QStringLiteral("99999999,5");
    const QString cortado = QStringLiteral("123456");
    using Passo = std::function<void(FMEdit*)>;
    const Passo colaTecla = [](FMEdit* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); };
    const Passo colaMenu = [](FMEdit* e) { e->paste(); };
    const Passo anula = [](FMEdit* e) { QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier); };
    const Passo refaz = [](FMEdit* e) { e->redo(); };
    const Passo apaga = [](FMEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); };
    const struct {
        const char* nome;
        Passo cola;
        // Each step and the text it leaves.
        std::vector<std::pair<Passo, QString>> passos;
    } casos[] = {
        {"Ctrl+V, Ctrl+Z", colaTecla, {{anula, mostrado}}},
        {"Colar do menu, Ctrl+Z", colaMenu, {{anula, mostrado}}},
        {"Ctrl+Z quatro vezes",
         colaTecla,
         {{anula, mostrado}, {anula, mostrado}, {anula, mostrado}, {anula, mostrado}}},
        {"Ctrl+Z, refazer, Ctrl+Z", colaTecla, {{anula, mostrado}, {refaz, cortado}, {anula, mostrado}}},
        // The user's deletion right after the cut is a step of its own.
        {"Backspace, Ctrl+Z duas vezes, refazer duas vezes",
         colaTecla,
         {{apaga, QStringLiteral("12345")},
          {anula, cortado},
          {anula, mostrado},
          {refaz, cortado},
          {refaz, QStringLiteral("12345")}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        edit->SetComprimento(6);
        edit->MostraValor(mostrado);
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("12345678,75"));
        caso.cola(edit);
        QCoreApplication::processEvents();
        ASSERT_EQ(edit->text(), cortado);
        for (size_t i = 0; i < caso.passos.size(); ++i) {
            caso.passos[i].first(edit);
            QCoreApplication::processEvents();
            EXPECT_EQ(edit->text(), caso.passos[i].second) << "passo " << i + 1;
        }
        EXPECT_EQ(edit->IsAlterado(), edit->text() != mostrado);
    }
}

// The spin attached to a box of one character takes it to the end of a range of two digits, and
// the user can type those too.
TEST_F(FMEditTest, TheSpinWidensItsBoxToItsRange) {
    edit->SetValidChars(kDigitos);
    edit->SetComprimento(1);
    CSpinAnexo spin(edit, 0, 11, &janela);
    for (int i = 0; i < 20; ++i)
        spin.stepBy(1);
    EXPECT_EQ(edit->text(), QStringLiteral("11"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("105"));
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
}

TEST(FMEditTextoDecimal, AtLeastTheDecimalsAskedAndAllTheValueNeeds) {
    const QString p = QLocale().decimalPoint();
    const struct {
        double valor;
        int casas;
        QString texto;
    } casos[] = {{22.25, 1, "22" + p + "25"},
                 {22.0, 1, "22" + p + "0"},
                 {2.125, 2, "2" + p + "125"},
                 {1.5, 2, "1" + p + "50"},
                 {1234.5, 2, "1234" + p + "50"},
                 {-1.125, 2, "-1" + p + "125"},
                 {0.1 + 0.2, 2, "0" + p + "30000000000000004"}};
    for (const auto& c : casos)
        EXPECT_EQ(FMEdit::TextoDecimal(c.valor, c.casas), c.texto) << c.valor;
}

} // namespace
