#include "AppFixture.h"

#include "app/OrvoTranslator.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace {

QString Texto(QAbstractButton* b) {
    return b ? b->text().remove(QLatin1Char('&')) : QString();
}

TEST(Translation, BoxesReadSimNaoCancelar) {
    QTranslator qt;
    const bool temCatalogo =
        qt.load(QStringLiteral("qt_pt_PT"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    EXPECT_TRUE(temCatalogo) << "qt6-translations-l10n";
    if (temCatalogo)
        QCoreApplication::installTranslator(&qt);
    COrvoTranslator nosso;
    QCoreApplication::installTranslator(&nosso);

    QMessageBox box(QMessageBox::Question, QStringLiteral("ORVO"), QStringLiteral("Deseja continuar ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    EXPECT_EQ(Texto(box.button(QMessageBox::Yes)), QStringLiteral("Sim"));
    EXPECT_EQ(Texto(box.button(QMessageBox::No)), QStringLiteral("Não"));
    EXPECT_EQ(Texto(box.button(QMessageBox::Cancel)), QStringLiteral("Cancelar"));
    SaveScreen(&box, QStringLiteral("caixa_sim_nao_cancelar"));
    box.hide();

    QDialogButtonBox botoes(QDialogButtonBox::Apply | QDialogButtonBox::Close);
    EXPECT_EQ(Texto(botoes.button(QDialogButtonBox::Apply)), QStringLiteral("Aplicar"));
    EXPECT_EQ(Texto(botoes.button(QDialogButtonBox::Close)), QStringLiteral("Fechar"));

    QCoreApplication::removeTranslator(&nosso);
    QCoreApplication::removeTranslator(&qt);
}

} // namespace
