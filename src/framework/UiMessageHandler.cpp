/*
 * Shows the program's messages and questions and turns the buttons pressed into the ID codes
 * callers expect. ShowError(), ShowNotice() and Ask() lead to ShowBox() and AskBox(), which run
 * their dialogs through NoFioInterface() so that widgets are created on the UI thread and the
 * caller gets the answer. NotifyError() is the exception: it queues its box and returns.
 */
#include "framework/UiMessageHandler.h"

#include "framework/CaixaComandos.h"
#include "framework/DlgPrfOc.h"
#include "platform/AposEspera.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {

QMessageBox::Icon IconeDe(int icon) {
    switch (icon) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Runs f on the UI thread and returns its result; a worker's box waits for a statement's wait for
// another program's lock to end (CAposEspera).
template <class F> int NoFioInterface(F f) {
    // On the UI thread f runs directly, as waiting there for that same thread would block it.
    if (!qApp || QThread::currentThread() == qApp->thread())
        return f();
    // The answer that stands if f does not run.
    int resultado = IDCANCEL;
    CAposEspera::ExecutaEEspera([&] { resultado = f(); });
    return resultado;
}

} // namespace

void CUiMessageHandler::ShowError(const QString& text) {
    ShowBox(text, QString(), MB_ICONSTOP);
}

void CUiMessageHandler::NotifyError(const QString& text) {
    // Without an application there is no object to queue the call on, so the error is shown
    // directly.
    if (!qApp) {
        ShowError(text);
        return;
    }
    // The text is captured by value because the caller may have returned before the box is shown.
    // The call is queued even from the UI thread, and CAposEspera then decides when the box runs.
    QMetaObject::invokeMethod(
        qApp,
        [text] { CAposEspera::Executa(qApp, [text] { ShowMessageBox(text, QString(), MB_ICONSTOP); }); },
        Qt::QueuedConnection);
}

int CUiMessageHandler::Ask(const QString& text, int buttons) {
    return AskBox(text, QString(), buttons, MB_ICONQUESTION);
}

void CUiMessageHandler::ShowBox(const QString& text, const QString& caption, int icon) {
    NoFioInterface([&] {
        const QString titulo = caption.isEmpty() ? QStringLiteral("ORVO") : caption;
        // Commands to type keep their lines whole, to be copied as they stand.
        if (CCaixaComandos::TemComandos(text)) {
            CCaixaComandos caixa(IconeDe(icon), titulo, text, CUiMessageHandler::Dono());
            caixa.exec();
            return IDOK;
        }
        QMessageBox box(IconeDe(icon), titulo, text, QMessageBox::Ok, CUiMessageHandler::Dono());
        box.exec();
        return IDOK;
    });
}

int CUiMessageHandler::AskBox(const QString& text, const QString& caption, int buttons, int icon) {
    return NoFioInterface([&] {
        // A value of buttons other than the two tested gives Yes and No.
        const QMessageBox::StandardButtons botoes =
            buttons == MB_OKCANCEL      ? QMessageBox::Ok | QMessageBox::Cancel
            : buttons == MB_YESNOCANCEL ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                        : QMessageBox::Yes | QMessageBox::No;
        QMessageBox box(IconeDe(icon), caption.isEmpty() ? QStringLiteral("ORVO") : caption, text, botoes,
                        CUiMessageHandler::Dono());
        const int r = box.exec();
        if (r == QMessageBox::Yes)
            return static_cast<int>(IDYES);
        if (r == QMessageBox::No)
            return static_cast<int>(IDNO);
        if (r == QMessageBox::Ok)
            return static_cast<int>(IDOK);
        // Reached for Cancel or any other result. It gives IDCANCEL where Cancel was offered and
        // IDNO for a Yes/No question, so the caller gets only answers it offered.
        return buttons == MB_OKCANCEL      ? static_cast<int>(IDCANCEL)
               : buttons == MB_YESNOCANCEL ? static_cast<int>(IDCANCEL)
                                           : static_cast<int>(IDNO);
    });
}

void CUiMessageHandler::ShowNotice(const QString& text, int icon) {
    ShowBox(text, QString(), icon);
}

int CUiMessageHandler::ChooseOverlap(int dialog, const QStringList& lessons) {
    return NoFioInterface([&] {
        TDlgPrfOc dlg(dialog, lessons, CUiMessageHandler::Dono());
        dlg.exec();
        // The choice is read from the dialog however it was closed; the result of exec() is not
        // used.
        return dlg.GetEscolha();
    });
}

void CUiMessageHandler::Beep(int) {
    QApplication::beep();
}

QWidget* CUiMessageHandler::Dono() {
    // The modal dialog comes first, so a new box opens over the one that holds the input. The
    // result is null when no window of the program is active, and the box then has no parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
