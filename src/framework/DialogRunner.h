#pragma once

#include <functional>

class QDialog;

// How the windows run their modal dialogs: exec(), or a stand-in set by tests, which gets the
// real dialog (built and filled as the window built it), may type into it and press its
// buttons, and answers QDialog::Accepted or QDialog::Rejected without a modal loop.
class CDialogRunner {
public:
    using Runner = std::function<int(QDialog& dlg)>;
    // Null restores exec().
    static void SetRunner(Runner runner);
    static int Run(QDialog& dlg);
    static bool Accepted(QDialog& dlg);
};
