#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Answers of a yes/no/cancel question, with the values the dialogs use.
enum EMessageAnswer { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The one route of every error box and question of the program. The UI
// installs a handler that shows boxes on the UI thread; headless runs and
// tests install one that records and answers. Without one installed, the
// default handler logs the text, writes it to standard error and answers
// the question's default.
class CMessageHandler {
public:
    virtual ~CMessageHandler() = default;
    virtual void ShowError(const QString& text) = 0;
    // buttons: 1 OK/cancel, 3 yes/no/cancel, 4 yes/no (the dialog constants); returns IDOK, IDYES,
    // IDNO or IDCANCEL.
    virtual int Ask(const QString& text, int buttons) = 0;
    // An error met on a worker thread: it must reach the user without the worker waiting for
    // the UI thread, so a handler that shows boxes queues it for its own thread. The default
    // is ShowError, for handlers that never block.
    virtual void NotifyError(const QString& text) { ShowError(text); }
    // A notice of one text with its icon (ENoticeIcon). The default logs it and writes it to
    // standard error.
    virtual void ShowNotice(const QString& text, int icon);
    // The overlap choice over the listed lessons' texts: dialog 146 offers "Apagar" and
    // "Cancelar", 147 also "Sobrepor". Answers 3 "Apagar", 2 "Sobrepor", 0 "Cancelar" (or the
    // dialog closed). The default answers 0: nobody can choose, nothing changes.
    virtual int ChooseOverlap(int dialog, const QStringList& lessons);

    // A message box with a caption (empty: the program's title) and an icon
    // (MB_ICONSTOP, MB_ICONWARNING, MB_ICONQUESTION, MB_ICONINFORMATION). The
    // default shows the text as ShowError does.
    virtual void ShowBox(const QString& text, const QString& caption, int icon);
    // A question with a caption and an icon; the default asks as Ask does.
    virtual int AskBox(const QString& text, const QString& caption, int buttons, int icon);
    // The beep of a refused key (kind -1, the simple beep) or of a question
    // (MB_ICONQUESTION). Headless runs stay silent.
    virtual void Beep(int kind);

    // Installs a handler; null restores the default. Returns the previous one.
    static std::shared_ptr<CMessageHandler> Install(std::shared_ptr<CMessageHandler> handler);
    static std::shared_ptr<CMessageHandler> Current();
};

constexpr int MB_OKCANCEL = 1;
constexpr int MB_YESNOCANCEL = 3;
constexpr int MB_YESNO = 4;
// Icons of a message box, with the values the dialogs use.
constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;

// Icons of a notice, with the values the dialogs use.
enum ENoticeIcon { NoticeExclamation = 0x30, NoticeInformation = 0x40 };
// The two overlap dialogs.
enum EOverlapDialog { OverlapApagar = 146, OverlapSobrepor = 147 };

// Joins the three texts with one blank between each and shows the result.
void ShowErrorBox(const QString& first, const QString& second = QString(), const QString& third = QString());
// ShowErrorBox for worker threads: hands the joined text to the handler's NotifyError.
void NotifyErrorBox(const QString& first, const QString& second = QString(),
                    const QString& third = QString());
// Asks a question; returns IDYES, IDNO or IDCANCEL.
int AskQuestion(const QString& text, int buttons = MB_YESNOCANCEL);
// A message box with a caption and an icon.
void ShowMessageBox(const QString& text, const QString& caption, int icon);
// A question with a caption and an icon; returns IDYES, IDNO or IDCANCEL.
int AskQuestionBox(const QString& text, const QString& caption, int buttons, int icon);
// The beep of a refused key (-1) or of a question (MB_ICONQUESTION).
void MessageBeep(int kind = -1);
// Shows a notice of one text with its icon (ENoticeIcon).
void ShowNoticeBox(const QString& text, int icon = NoticeExclamation);
// Asks the overlap choice (EOverlapDialog) over the lessons' texts; returns 3, 2 or 0.
int AskOverlapChoice(int dialog, const QStringList& lessons);
