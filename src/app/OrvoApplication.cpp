#include "app/OrvoApplication.h"

#include "db/ADOException.h"
#include "framework/DialogoFicheiro.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"

#include <exception>

COrvoApplication::COrvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The file dialogs that Qt opens by itself list files as the program's own do.
    CDialogoFicheiro::ProtegeDialogosDoQt(this);
}

bool COrvoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ErroInesperado(QString::fromLocal8Bit(e.what()));
    } catch (const CADOException& e) {
        ErroInesperado(e.GetErrorMessage());
    } catch (const CUserException&) {
        // The box that says why has been shown already.
        CTrcLogger::Log(3, "COrvoApplication::notify(): operação abandonada");
    }
    return false;
}

void COrvoApplication::ErroInesperado(const QString& texto) {
    const QString mensagem = QStringLiteral("Erro inesperado: ") + texto;
    CTrcLogger::Log(3, "%s", qPrintable(mensagem));
    ShowErrorBox(mensagem);
}
