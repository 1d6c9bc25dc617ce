/*
 * Checks that Qt's stock boxes and dialogs read in European Portuguese once the program's
 * translator is installed, and that an error raised on a worker thread still reaches the user as a
 * box. Qt asks the translator installed last first, so in the dialog tests the order of
 * installation is the order of precedence. Translators belong to the application object that the
 * tests share, so each of those tests builds its widgets after installing them and removes them
 * when done. The last test swaps the message handler in the same way and puts the earlier one
 * back.
 */
#include "AppFixture.h"

#include "framework/OrvoTranslator.h"
#include "framework/UiMessageHandler.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>

#include <thread>

namespace {

QString Texto(QAbstractButton* b) {
    // The mnemonic is dropped so that "&Sim" and "Sim" compare equal. A missing button gives an
    // empty string, which fails the comparison instead of crashing the test.
    return b ? b->text().remove(QLatin1Char('&')) : QString();
}

TEST(Translation, BoxesReadSimNaoCancelar) {
    QTranslator qt;
    const bool temCatalogo =
        qt.load(QStringLiteral("qt_pt_PT"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // A missing catalogue is recorded as a failure but the test goes on, and the message names the
    // package that brings it.
    EXPECT_TRUE(temCatalogo) << "qt6-translations-l10n";
    if (temCatalogo)
        QCoreApplication::installTranslator(&qt);
    // Installed after Qt's catalogue and therefore asked first; a text it has no translation for
    // falls through to that catalogue.
    COrvoTranslator nosso;
    QCoreApplication::installTranslator(&nosso);

    QMessageBox box(QMessageBox::Question, QStringLiteral("ORVO"), QStringLiteral("Deseja continuar ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // show() returns at once, where exec() would block until somebody answered the box.
    box.show();
    EXPECT_EQ(Texto(box.button(QMessageBox::Yes)), QStringLiteral("Sim"));
    EXPECT_EQ(Texto(box.button(QMessageBox::No)), QStringLiteral("Não"));
    EXPECT_EQ(Texto(box.button(QMessageBox::Cancel)), QStringLiteral("Cancelar"));
    SaveScreen(&box, QStringLiteral("caixa_sim_nao_cancelar"));
    box.hide();

    QDialogButtonBox botoes(QDialogButtonBox::Apply | QDialogButtonBox::Close);
    EXPECT_EQ(Texto(botoes.button(QDialogButtonBox::Apply)), QStringLiteral("Aplicar"));
    EXPECT_EQ(Texto(botoes.button(QDialogButtonBox::Close)), QStringLiteral("Fechar"));

    // The folder picker: what Qt's catalogue leaves in English.
    QFileDialog pasta(nullptr, QStringLiteral("Escolha a pasta"));
    // The labels below are found by the object names of Qt's own widgets, which a native dialog
    // would not have.
    pasta.setOption(QFileDialog::DontUseNativeDialog);
    pasta.setFileMode(QFileDialog::Directory);
    pasta.show();
    auto* procurar = pasta.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(procurar, nullptr);
    EXPECT_EQ(procurar->text(), QStringLiteral("Procurar em:"));
    auto* tipos = pasta.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(tipos->text(), QStringLiteral("Ficheiros do tipo:"));
    auto* caixa = pasta.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(caixa, nullptr);
    // In Directory mode Qt labels the Open button as a choice of folder, hence "Escolher" and not
    // a word for opening.
    EXPECT_EQ(Texto(caixa->button(QDialogButtonBox::Open)), QStringLiteral("Escolher"));
    SaveScreen(&pasta, QStringLiteral("dlg_escolha_pasta"));
    pasta.hide();

    QCoreApplication::removeTranslator(&nosso);
    QCoreApplication::removeTranslator(&qt);
}

// The print dialog and the print preview: Qt's pt_PT catalogue has none of their texts, the
// Brazilian one beneath it gives them, in European words.
TEST(Translation, ThePrintDialogsSpeakEuropeanPortuguese) {
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    std::unique_ptr<COrvoTranslator> brasil = COrvoTranslator::Brasileiro(pasta);
    ASSERT_NE(brasil, nullptr) << "qt6-translations-l10n";
    // Installed first, so asked last: a lookup goes through nosso, then qt, then brasil. Installed
    // later, the Brazilian texts would win over the pt_PT ones.
    QCoreApplication::installTranslator(brasil.get());
    QTranslator qt;
    if (qt.load(QStringLiteral("qt_pt_PT"), pasta))
        QCoreApplication::installTranslator(&qt);
    COrvoTranslator nosso;
    QCoreApplication::installTranslator(&nosso);

    QPrinter printer;
    {
        // The block destroys the dialog before the next one is built; the printer outlives both
        // because each dialog holds a pointer to it.
        QPrintDialog dialogo(&printer);
        dialogo.show();
        QStringList textos;
        for (auto* l : dialogo.findChildren<QLabel*>())
            textos << l->text();
        for (auto* b : dialogo.findChildren<QAbstractButton*>())
            textos << b->text();
        for (auto* c : dialogo.findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i)
                textos << c->itemText(i);
        // Only presence is checked, not which widget holds the text. Texts are taken raw here, so
        // "&Imprimir" keeps its mnemonic.
        for (const char* esperado : {"Cópias:", "&Imprimir", "Cancelar", "Página actual", "Ficheiro local",
                                     "Imprimir para ficheiro (PDF)"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
        // Leaving out the first letter catches both "Arquivo" and "arquivo" with one
        // case-sensitive search.
        for (const QString& t : textos)
            EXPECT_FALSE(t.contains(QStringLiteral("rquivo"))) << t.toStdString();
        SaveScreen(&dialogo, QStringLiteral("dlg_imprimir"));
    }
    {
        QPrintPreviewDialog previsao(&printer);
        previsao.show();
        EXPECT_EQ(previsao.windowTitle(), QStringLiteral("Pré-visualizar impressão"));
        QStringList accoes;
        for (auto* a : previsao.findChildren<QAction*>())
            accoes << a->text();
        EXPECT_TRUE(accoes.contains(QStringLiteral("Página seguinte")));
        EXPECT_TRUE(accoes.contains(QStringLiteral("Configurar página")));
        SaveScreen(&previsao, QStringLiteral("dlg_previsao_impressao"));
    }
    QCoreApplication::removeTranslator(&nosso);
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::removeTranslator(brasil.get());

    // The words that differ, as words only, with the first letter's case kept.
    const std::pair<const char*, const char*> casos[] = {
        {"Arquivo de &saída:", "Ficheiro de &saída:"},
        {"Gravar arquivo PDF", "Gravar ficheiro PDF"},
        {"Página atual", "Página actual"},
        {"Tons de cinza", "Tons de cinzento"},
        {"Configurações de saída", "Definições de saída"},
        {"Atualizar", "Atualizar"},
        {"Próxima página", "Página seguinte"},
    };
    // "Página atual" becomes "Página actual", yet "Atualizar" stays as it is, because there
    // "atual" is only part of a longer word. "Próxima página" shows that a phrase can also change
    // its word order.
    for (const auto& [br, pt] : casos)
        EXPECT_EQ(COrvoTranslator::Europeu(QString::fromUtf8(br)), QString::fromUtf8(pt));
}

} // namespace

namespace {

TEST(UiMessages, AWorkersErrorIsQueuedForTheUiThread) {
    // Install hands back the handler it replaces, kept for the last line of the test.
    const auto anterior = CMessageHandler::Install(std::make_shared<CUiMessageHandler>());
    // The worker ends without the UI thread running: nothing waits for a box.
    std::thread worker([] { NotifyErrorBox(QStringLiteral("Erro no fio")); });
    // No events are processed before this join, so a handler that waited for the UI thread to
    // answer would hang the test here.
    worker.join();
    QString visto;
    QString titulo;
    NoDialogo<QMessageBox>([&](QMessageBox* box) {
        visto = box->text();
        titulo = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    // The text is filled in only by the callback above, so its no longer being empty is the sign
    // that the box was shown.
    EXPECT_TRUE(EsperaQue([&] { return !visto.isEmpty(); }));
    EXPECT_EQ(visto.trimmed(), QStringLiteral("Erro no fio"));
    EXPECT_EQ(titulo, QStringLiteral("ORVO"));
    CMessageHandler::Install(anterior);
}

} // namespace
