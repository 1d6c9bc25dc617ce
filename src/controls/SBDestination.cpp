/*
 * Starts the picker's selection and status text at the initial folder, then follows the selection,
 * blanking the status for anything that is not an existing directory.
 */
#include "controls/SBDestination.h"

#include <QFileInfo>

CSBDestination::CSBDestination(QWidget* owner, int titulo) : CBrowseForFolder(owner, titulo) {}

void CSBDestination::OnInit() {
    SetSelection(m_sPastaInicial);
    SetStatusText(m_sPastaInicial);
}

void CSBDestination::OnSelChanged(const QString& pasta) {
    SetStatusText(QFileInfo(pasta).isDir() ? pasta : QString());
}
