// The term commands of "É&poca" handled here: open another term, write the timetables into the
// current term, consolidate the terms before a chosen one.
#include "app/MainFrame.h"

#include "db/ADOException.h"
#include "forms/DlgEpoca.h"
#include "forms/DlgEpocaEx.h"
#include "framework/WaitCursor.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"
#include "store/TabHora.h"

#include <QDialog>

void CMainFrame::OnEpocaAbrir() {
    if (!m_pTabHora)
        return;
    int numEpoca = 0;
    {
        CDlgEpocaEx dlg(m_pTabHora->GetDatabase(), this);
        if (dlg.exec() != QDialog::Accepted)
            return;
        numEpoca = dlg.GetNumEpoca();
    }
    // Nothing chosen: nothing to open.
    if (numEpoca == 0)
        return;
    // The windows of the old term refer to its timetables: a running export ends first, then
    // every window closes (each asks; Cancel keeps the term).
    WaitForExport();
    if (!FechaJanelas())
        return;
    m_nChildCount = 0;
    SetPaneText(0, QStringLiteral("Mudança de Época..."));
    CWaitCursor espera;
    try {
        m_pTabHora->AbreEpoca(numEpoca);
    } catch (const CUserException&) {
        // The store has said why; the program closes.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    SetOperationMode(ModoNenhum);
    OnUpdateFrameTitle();
    ClearCmdHorario();
}

void CMainFrame::OnEpocaGravar() {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    if (!epoca)
        return;
    CWaitCursor espera;
    m_pTabHora->GravaSolucaoEpoca(epoca->GetNumEpoca());
}

void CMainFrame::OnEpocaConsolidar() {
    if (!m_pTabHora)
        return;
    std::vector<int> escolhidas;
    QString sigla;
    {
        CDlgEpoca dlg(m_pTabHora->GetDatabase(), &escolhidas, false, this);
        if (dlg.exec() != QDialog::Accepted || escolhidas.empty())
            return;
        sigla = dlg.GetEpocaEscolhida(0);
    }
    const QString pergunta =
        QStringLiteral("Consolidação de todas as épocas anteriores a: %1.\nDeseja continuar ?").arg(sigla);
    if (AskQuestionBox(pergunta, QStringLiteral("Consolida Época"), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return;
    CWaitCursor espera;
    m_pTabHora->ConsolidaEpoca(escolhidas.front());
}
