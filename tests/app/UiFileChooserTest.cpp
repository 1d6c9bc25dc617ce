// The save-as dialog of the desktop application: its filters, the extension that follows the
// chosen filter, and the filter's position in the answer.
#include "framework/UiFileChooser.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(UiFileChooser, FiltersReadAsTheDialogReadsThem) {
    // Labels and patterns are parallel lists. "*.html;*.htm" must come out as "*.html *.htm",
    // since QFileDialog splits the patterns in the parentheses at spaces. The extra parentheses
    // round the expected list keep the macro from splitting it at its commas.
    EXPECT_EQ(
        CUiFileChooser::FiltrosDoDialogo(
            {QStringLiteral("Documento Word (*.docx)"), QStringLiteral("Página HTML (*.html; *.htm)"),
             QStringLiteral("Todos os ficheiros (*.*)")},
            {QStringLiteral("*.docx"), QStringLiteral("*.html;*.htm"), QStringLiteral("*.*")}),
        (QStringList{QStringLiteral("Documento Word (*.docx)"), QStringLiteral("Página HTML (*.html *.htm)"),
                     QStringLiteral("Todos os ficheiros (*.*)")}));
}

TEST(UiFileChooser, TheChosenFiltersExtensionIsAddedAndItsPositionAnswered) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    CUiFileChooser escolha;
    const QStringList filtros{QStringLiteral("Documento Word (*.docx)"), QStringLiteral("Texto (*.txt)")};
    const QStringList padroes{QStringLiteral("*.docx"), QStringLiteral("*.txt")};
    // Set up before the call below, which does not return until the dialog is closed.
    NoDialogo<QFileDialog>([&](QFileDialog* dlg) {
        dlg->setDirectory(pasta.path());
        dlg->selectNameFilter(dlg->nameFilters().value(1));
        // selectNameFilter does not emit this signal, which Qt sends only when the user picks a
        // filter, so it is emitted by hand.
        emit dlg->filterSelected(dlg->nameFilters().value(1));
        // Typed, as the user does (selectFile leaves alone the name field once it has the focus).
        dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("horario"));
        SaveScreen(dlg, QStringLiteral("dlg_exportar_para"));
        // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the file dialog's version.
        static_cast<QDialog*>(dlg)->accept();
    });
    QString caminho;
    int filtro = 1;
    ASSERT_TRUE(escolha.EscolheFicheiroGravar(QStringLiteral("Exportar Para"), filtros, padroes,
                                              QStringLiteral("docx"), QStringLiteral("7A"), caminho, filtro));
    // Positions count from 1, so the filter at index 1 is answered as 2, and the starting value of
    // 1 shows that the answer was written.
    EXPECT_EQ(filtro, 2);
    // "horario" was typed without an extension and gets "txt" from the chosen filter, not the
    // "docx" passed as the default.
    EXPECT_EQ(caminho, QDir(pasta.path()).filePath(QStringLiteral("horario.txt")));

    // Cancelled: no path.
    NoDialogo<QFileDialog>([](QFileDialog* dlg) { dlg->reject(); });
    QString nenhum;
    EXPECT_FALSE(escolha.EscolheFicheiroGravar(QString(), filtros, padroes, QStringLiteral("docx"), QString(),
                                               nenhum, filtro));
    EXPECT_TRUE(nenhum.isEmpty());
}

} // namespace
