#include "controls/FMEdit.h"

#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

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
    // Moves the focus to the other box and lets the box take it back.
    void Sai() {
        outro->setFocus();
        QTest::qWait(20);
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

TEST(FMEditToInt, ReadsLikeTheUsualDecimalConversion) {
    const struct {
        const char* texto;
        int valor;
    } casos[] = {
        {"", 0}, {"abc", 0}, {"42", 42}, {"  7x", 7}, {"-3", -3}, {"+5", 5}, {"99999999999", 2147483647}};
    for (const auto& c : casos)
        EXPECT_EQ(FMEdit::ToInt(QString::fromLatin1(c.texto)), c.valor) << c.texto;
}

} // namespace
