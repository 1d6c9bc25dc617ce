/*
 * Sends modal dialogs to one replaceable function shared by the whole process, or to exec() while
 * that function is empty.
 */
#include "framework/DialogRunner.h"

#include <QDialog>

namespace {

CDialogRunner::Runner& RunnerAtual() {
    static CDialogRunner::Runner runner;
    return runner;
}

} // namespace

void CDialogRunner::SetRunner(Runner runner) {
    RunnerAtual() = std::move(runner);
}

int CDialogRunner::Run(QDialog& dlg) {
    if (RunnerAtual())
        return RunnerAtual()(dlg);
    return dlg.exec();
}

bool CDialogRunner::Accepted(QDialog& dlg) {
    return Run(dlg) == QDialog::Accepted;
}
