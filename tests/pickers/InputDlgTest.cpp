// The text dialog of the timetable windows' observations and room reservations.
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "pickers/InputDlg.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Enter starts a new line; "&Fechar", the one default button, hands the text back; Esc leaves the
// caller's text as it was.
TEST(InputDlgTest, EnterStartsANewLineFecharHandsTheTextBackAndEscKeepsIt) {
    QString texto = QStringLiteral("Reunião");
    NoDialogo<CInputDlg>([](CInputDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Orvo32"));
        auto* grupo = dlg->findChild<QGroupBox*>();
        ASSERT_NE(grupo, nullptr);
        EXPECT_EQ(grupo->title(), QStringLiteral("Observações"));
        const QList<QPushButton*> botoes = dlg->findChildren<QPushButton*>();
        ASSERT_EQ(botoes.size(), 1);
        EXPECT_EQ(botoes[0]->text(), QStringLiteral("&Fechar"));
        EXPECT_TRUE(botoes[0]->isDefault());
        QPlainTextEdit* edit = dlg->GetEdit();
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("Reunião"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("as 10h"));
        EXPECT_TRUE(dlg->isVisible());
        SaveScreen(dlg, QStringLiteral("texto_observacoes"));
        dlg->GetFechar()->click();
    });
    EXPECT_TRUE(CInputDlg::Executa(texto, nullptr));
    EXPECT_EQ(texto, QStringLiteral("Reunião\nas 10h"));

    NoDialogo<CInputDlg>([](CInputDlg* dlg) {
        dlg->GetEdit()->setFocus();
        QTest::keyClicks(dlg->GetEdit(), QStringLiteral(" e 11h"));
        QTest::keyClick(dlg->GetEdit(), Qt::Key_Escape);
    });
    EXPECT_FALSE(CInputDlg::Executa(texto, nullptr));
    EXPECT_EQ(texto, QStringLiteral("Reunião\nas 10h"));
}

} // namespace
