/*
 * Checks the notice of a newer version: the texts made from a version number and an address, the
 * extra note for a new major version, and when the user's choice about showing it again is handed
 * back. The dialogs are built directly and answered by accept or reject, without the main frame.
 */
#include "support/Screens.h"

#include "app/DlgNewVersionInfo.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(NewVersionNotice, TellsTheVersionTheAddressAndTheNoteOfANewMajor) {
    CDlgNewVersionInfo aviso(QStringLiteral("19.0.0.0"), QStringLiteral("example.org/orvo"));
    aviso.show();
    EXPECT_EQ(aviso.windowTitle(), QStringLiteral("ORVO - Informação"));
    EXPECT_EQ(aviso.GetMensagem(),
              QStringLiteral("Existe uma nova versão do ORVO. A versão ORVO v 19.0.0.0 está disponivel em:"));
    auto* endereco = aviso.findChild<QLabel*>(QStringLiteral("1128"));
    EXPECT_EQ(endereco->text(), QStringLiteral("example.org/orvo"));
    // Plain text shows the address exactly as given, with no markup interpreted.
    EXPECT_EQ(endereco->textFormat(), Qt::PlainText);
    EXPECT_FALSE(endereco->openExternalLinks());
    EXPECT_TRUE(aviso.findChild<QLabel*>(QStringLiteral("1016"))->isVisible());
    EXPECT_TRUE(aviso.findChild<QLabel*>(QStringLiteral("1015"))->isVisible());
    SaveScreen(&aviso, QStringLiteral("dlg_nova_versao_19"));

    CDlgNewVersionInfo menor(QStringLiteral("18.2.0.0"), QStringLiteral("example.org/orvo"));
    menor.show();
    // 18.2 raises only the second number, so the note stays hidden. The dialog is shown first
    // because isVisible is false for any child of a window not shown.
    EXPECT_FALSE(menor.findChild<QLabel*>(QStringLiteral("1016"))->isVisible());
}

TEST(NewVersionNotice, HandsBackTheChoiceOnlyWhenTheBoxWasTouched) {
    bool mostrar = false;
    CDlgNewVersionInfo intocado(QStringLiteral("18.1.6.3200"), QString());
    intocado.accept();
    EXPECT_FALSE(intocado.GetEscolha(mostrar));

    // Ticked and unticked: handed back, as show again.
    CDlgNewVersionInfo aviso(QStringLiteral("18.1.6.3200"), QString());
    aviso.show();
    auto* caixa = aviso.findChild<QCheckBox*>(QStringLiteral("1072"));
    // Two clicks return the box to its first state, yet it counts as touched. mostrar starts as
    // false, so the true below must come from GetEscolha.
    caixa->click();
    caixa->click();
    aviso.accept();
    ASSERT_TRUE(aviso.GetEscolha(mostrar));
    EXPECT_TRUE(mostrar);
    EXPECT_EQ(aviso.GetVersao(), QStringLiteral("18.1.6.3200"));

    CDlgNewVersionInfo cancelado(QStringLiteral("18.1.6.3200"), QString());
    cancelado.show();
    cancelado.findChild<QCheckBox*>(QStringLiteral("1072"))->click();
    cancelado.reject();
    // The box was clicked, but cancelling discards the choice.
    EXPECT_FALSE(cancelado.GetEscolha(mostrar));
}

} // namespace
