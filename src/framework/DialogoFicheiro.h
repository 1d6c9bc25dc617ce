#pragma once

#include <QFileDialog>

class QApplication;

// The file dialog of the program: every choice of a file to open or to write and of a folder
// is made in one of these. It is Qt's own dialog, never the desktop's (that one runs inside the
// program and reads the files it lists), and its list takes icons and types from the file names
// alone (CIconesPorNome). So showing the database's folder never opens the database's files: a
// close of such a descriptor would release the locks SQLite holds on them.
class CDialogoFicheiro : public QFileDialog {
    Q_OBJECT
public:
    // pasta: the folder shown first (empty: the last one shown); filtros: "Descrição (*.ext)"
    // texts separated by ";;".
    explicit CDialogoFicheiro(QWidget* parent, const QString& titulo = QString(),
                              const QString& pasta = QString(), const QString& filtros = QString());

    // An existing file chosen to be opened; empty when cancelled.
    static QString EscolheAbrir(QWidget* parent, const QString& titulo, const QString& pasta,
                                const QString& filtros, Options opcoes = Options());

    // Makes a file dialog list files as the program's dialogs do: Qt's own, with the icons and
    // types of the names. Before it is first shown.
    static void Protege(QFileDialog* dialogo);
    static bool Protegido(const QFileDialog* dialogo);
    // The same for every list of files under a widget that is no file dialog: the print dialog
    // completes the output file's name from one (it lists the folder being typed).
    static void ProtegeListas(QWidget* widget);

    // For the file dialogs that Qt opens by itself (the print dialog's choice of an output file):
    // Qt's own dialogs are used instead of the desktop's, and each file dialog, and each print
    // dialog's list of files, gets the icons and types of the names before it is shown. Installed
    // once, on the program's application.
    static void ProtegeDialogosDoQt(QApplication* app);
};
