#pragma once

#include "platform/MessageHandler.h"

class QWidget;

// The message handler of the desktop application: every box and question is a QMessageBox on
// the UI thread, over the active window; a call from another thread waits for the UI thread to
// show it. The beep is the platform's.
class CUiMessageHandler : public CMessageHandler {
public:
    void ShowError(const QString& text) override;
    // Queued for the UI thread: the worker goes on at once.
    void NotifyError(const QString& text) override;
    int Ask(const QString& text, int buttons) override;
    void ShowBox(const QString& text, const QString& caption, int icon) override;
    int AskBox(const QString& text, const QString& caption, int buttons, int icon) override;
    void Beep(int kind) override;
    void ShowNotice(const QString& text, int icon) override;
    // The "Sobreposição" dialog.
    int ChooseOverlap(int dialog, const QStringList& lessons) override;

    // The window a box or a file chooser belongs to: the active modal dialog, else the active
    // window.
    static QWidget* Dono();
};
