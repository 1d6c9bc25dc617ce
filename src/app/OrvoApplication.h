#pragma once

#include <QApplication>

// The desktop program's QApplication. Its notify is the last guard of the event loop: an error
// that a command's handler let escape (a std::exception, a database error) is written to the
// trace log at level 3 and shown in the error box as "Erro inesperado: " and its text, and the
// program goes on with its next event instead of ending. It mends nothing: every known case is
// handled where it happens. Every file dialog shown in it, Qt's own included, lists the files
// without opening them (CDialogoFicheiro).
class COrvoApplication : public QApplication {
    Q_OBJECT
public:
    COrvoApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Logs and shows an error that escaped a handler.
    static void ErroInesperado(const QString& texto);
};
