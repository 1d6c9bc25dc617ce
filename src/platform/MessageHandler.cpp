/*
 * Sends each error, notice, question and beep of the program to one process-wide handler. The free
 * functions at the end fetch it through Current() and call the matching virtual. The base versions
 * defined here let a handler that implements only ShowError and Ask cope with the other calls. The
 * installed pointer is the shared state: its mutex is held while the pointer is read or swapped,
 * not while a handler runs.
 */
#include "MessageHandler.h"

#include "TrcLogger.h"

#include <cstdio>
#include <mutex>

namespace {

class CDefaultMessageHandler : public CMessageHandler {
public:
    void ShowError(const QString& text) override {
        const QByteArray utf8 = text.toUtf8();
        CTrcLogger::Log(3, "ShowErrorBox(): %s", utf8.constData());
        std::fprintf(stderr, "%s\n", utf8.constData());
    }
    int Ask(const QString& text, int buttons) override {
        const QByteArray utf8 = text.toUtf8();
        CTrcLogger::Log(2, "AskQuestion(): %s", utf8.constData());
        // Nobody can answer: take the choice that changes nothing.
        return buttons == MB_YESNOCANCEL ? IDCANCEL : IDNO;
    }
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed mutex.
std::mutex& handlerMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<CMessageHandler>& installedHandler() {
    static std::shared_ptr<CMessageHandler> h;
    return h;
}

} // namespace

void CMessageHandler::ShowNotice(const QString& text, int) {
    const QByteArray utf8 = text.toUtf8();
    CTrcLogger::Log(2, "ShowNoticeBox(): %s", utf8.constData());
    std::fprintf(stderr, "%s\n", utf8.constData());
}

int CMessageHandler::ChooseOverlap(int, const QStringList& lessons) {
    const QByteArray utf8 = lessons.join(QLatin1Char('\n')).toUtf8();
    CTrcLogger::Log(2, "AskOverlapChoice(): %s", utf8.constData());
    return 0;
}

std::shared_ptr<CMessageHandler> CMessageHandler::Install(std::shared_ptr<CMessageHandler> handler) {
    std::lock_guard lock(handlerMutex());
    // This copy keeps the old handler alive through the assignment below, so its destructor cannot
    // run while the mutex is held.
    auto previous = installedHandler();
    installedHandler() = std::move(handler);
    return previous;
}

// Hands out a shared_ptr copy: a handler replaced from another thread lives on until the call in
// progress has ended.
std::shared_ptr<CMessageHandler> CMessageHandler::Current() {
    std::lock_guard lock(handlerMutex());
    if (installedHandler())
        return installedHandler();
    static auto fallback = std::make_shared<CDefaultMessageHandler>();
    return fallback;
}

// Caption and icon are dropped here; a handler that needs them must override this.
void CMessageHandler::ShowBox(const QString& text, const QString&, int) {
    ShowError(text);
}

int CMessageHandler::AskBox(const QString& text, const QString&, int buttons, int) {
    return Ask(text, buttons);
}

void CMessageHandler::Beep(int) {}

// Omitted texts still get their separators: ShowErrorBox("A") passes on "A" followed by two
// blanks.
void ShowErrorBox(const QString& first, const QString& second, const QString& third) {
    CMessageHandler::Current()->ShowError(first + QLatin1Char(' ') + second + QLatin1Char(' ') + third);
}

void NotifyErrorBox(const QString& first, const QString& second, const QString& third) {
    CMessageHandler::Current()->NotifyError(first + QLatin1Char(' ') + second + QLatin1Char(' ') + third);
}

int AskQuestion(const QString& text, int buttons) {
    return CMessageHandler::Current()->Ask(text, buttons);
}

void ShowMessageBox(const QString& text, const QString& caption, int icon) {
    CMessageHandler::Current()->ShowBox(text, caption, icon);
}

int AskQuestionBox(const QString& text, const QString& caption, int buttons, int icon) {
    return CMessageHandler::Current()->AskBox(text, caption, buttons, icon);
}

void MessageBeep(int kind) {
    CMessageHandler::Current()->Beep(kind);
}

void ShowNoticeBox(const QString& text, int icon) {
    CMessageHandler::Current()->ShowNotice(text, icon);
}

int AskOverlapChoice(int dialog, const QStringList& lessons) {
    return CMessageHandler::Current()->ChooseOverlap(dialog, lessons);
}
