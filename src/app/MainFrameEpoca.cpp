// The term commands of "É&poca" handled here: open another term, write the timetables into the
// current term, save them as a new term, copy one term into another, set up the current term,
// consolidate the terms before a chosen one; and the list of the connected users.
#include "app/MainFrame.h"

#include "db/ADOException.h"
#include "db/ADOOperacao.h"
#include "framework/OrvoChildFrame.h"
#include "framework/WaitCursor.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"
#include "store/TabHora.h"
#include "termsetup/DesigPropSheet.h"
#include "termsetup/DlgCopiaEp.h"
#include "termsetup/DlgEpoca.h"
#include "termsetup/DlgEpocaEx.h"
#include "termsetup/DlgGravaComoEp.h"
#include "termsetup/DlgUsers.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

void CMainFrame::OnEpocaAbrir() {
    if (!m_pTabHora)
        return;
    int numEpoca = 0;
    {
        const TEpoca* aberta = m_pTabHora->GetEpoca();
        CDlgEpocaEx dlg(m_pTabHora->GetDatabase(), this, aberta ? aberta->GetNumEpoca() : 0);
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
        // A program that only reads the file (another ORVO holds it, or the user may not write it)
        // reads it again, whichever term it opens: it sees what the writer saved, and writes once
        // it may.
        // When the file cannot be opened again, the store stays as it was (a box has said why).
        if (m_pTabHora->IsLeitor())
            m_pTabHora->LeDeNovo(numEpoca);
        else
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
    updateActions();
}

void CMainFrame::OnEpocaGravar() {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    if (!epoca)
        return;
    CWaitCursor espera;
    // The undo steps go with the edits they undo, once written, as a window's save has them go:
    // an undo of an edit the database holds would leave memory apart from it, unasked.
    if (m_pTabHora->GravaSolucaoEpoca(epoca->GetNumEpoca()))
        ClearCmdHorario();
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
    // The teachers' records change: a running export of timetables ends first, as before a save
    // as a new term.
    WaitForExport();
    m_pTabHora->ConsolidaEpoca(escolhidas.front());
}

void CMainFrame::OnEpocaGravarComo() {
    if (!m_pTabHora || !m_pTabHora->GetEpoca())
        return;
    // The dialog's reads and the save wait for another program's lock once.
    CADOOperacao operacao(m_pTabHora->GetDatabase());
    TDlgGravaComoEp dlg(this, m_pTabHora.get(), true);
    // The windows show the solution that the new term replaces. Before the term is made each
    // window whose changes the solution does not hold (a form's record, a meeting plan) is asked,
    // as closing it asks, so that what it saves goes into the new term with the rest; the
    // timetables' unsaved edits are written into the new term. Then every window closes without
    // a further question, and no undo record may outlive them.
    dlg.SetAntesDeCriar([this] {
        return COrvoChildFrame::PodemSairTodas(m_pMdiArea, COrvoChildFrame::SaiComSolucaoGravada);
    });
    dlg.SetAntesDeGravar([this] { WaitForExport(); });
    dlg.SetAntesDeAbrir([this] { FechaJanelasSemPerguntar(); });
    if (dlg.exec() != QDialog::Accepted)
        return;
    SetOperationMode(ModoNenhum);
    OnUpdateFrameTitle();
}

void CMainFrame::FechaJanelasSemPerguntar() {
    WaitForExport();
    if (m_pMdiArea) {
        const bool fechando = m_bFechando;
        m_bFechando = true;
        for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
            w->close();
        m_bFechando = fechando;
    }
    m_nChildCount = 0;
    ClearCmdHorario();
}

void CMainFrame::OnEpocaCopiar() {
    if (!m_pTabHora)
        return;
    int origem = 0, alvo = 0;
    TabHora::PartesCopia partes{};
    {
        TDlgCopiaEp dlg(this, m_pTabHora.get(), &origem, &alvo, &partes);
        if (dlg.exec() != QDialog::Accepted)
            return;
    }
    CWaitCursor espera;
    // A running export ends first, as before a save as a new term: the copy then writes, and
    // takes the target's names into memory, with nothing reading beside it.
    WaitForExport();
    m_pTabHora->CopiaEpoca(origem, alvo, partes);
}

void CMainFrame::OnEpocaConfigurar() {
    if (!m_pTabHora || !m_pTabHora->GetEpoca())
        return;
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), this, m_pTabHora.get());
    folha.exec();
}

void CMainFrame::OnUtilizadores() {
    CDlgUsers dlg(m_pLink.get(), nullptr);
    dlg.exec();
}
