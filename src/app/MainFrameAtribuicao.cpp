// The assignment commands of the main window and the life of the shared assignment document.
#include "app/MainFrame.h"

#include "assign/AtribDoc.h"
#include "assignui/AtribDialogos.h"
#include "assignui/AtribDocumento.h"
#include "assignui/AtribViewEx.h"
#include "assignui/SplitterAtribFrame.h"
#include "framework/WaitCursor.h"
#include "model/Professor.h"
#include "model/Turma.h"
#include "session/Link.h"
#include "store/TabHora.h"

#include <QMenu>

CAtribDocumento* CMainFrame::CriaAtribDoc(const std::vector<Turma*>& turmas,
                                          const std::vector<Professor*>& professores) {
    auto* doc = new CAtribDocumento(this);
    doc->SetTitle(QStringLiteral("Definição das Atribuições"));
    m_pAtribDoc = doc;
    doc->GetAtrib()->LoadAtribuicoes(m_pTabHora.get(), m_pLink.get(), &turmas, &professores);
    return doc;
}

CAtribDocumento* CMainFrame::AtribDocumento() {
    if (auto* doc = qobject_cast<CAtribDocumento*>(m_pAtribDoc.data()))
        return doc;
    if (!m_pTabHora)
        return nullptr;
    CWaitCursor espera;
    std::vector<Turma*> turmas;
    for (const auto& t : m_pTabHora->GetTurmas())
        turmas.push_back(t.get());
    std::vector<Professor*> professores;
    for (const auto& p : m_pTabHora->GetProfessores())
        professores.push_back(p.get());
    return CriaAtribDoc(turmas, professores);
}

void CMainFrame::DesisteAtribDoc() {
    if (m_nChildCount > 0)
        return;
    // Deleting the document closes it, which clears the flag and the pointer.
    if (COrvoDoc* doc = m_pAtribDoc.data())
        delete doc;
    m_pAtribDoc = nullptr;
    m_bAtribDocAberto = false;
}

void CMainFrame::OnAtribuicoesCarregadas(CAtribDoc*) {
    m_bAtribDocAberto = true;
}

void CMainFrame::OnAtribuicoesFechadas(CAtribDoc*) {
    m_bAtribDocAberto = false;
    m_pAtribDoc = nullptr;
    SetOpenFlag(33006, false);
    updateActions();
}

void CMainFrame::OnDefinirAtribuicoes() {
    CWaitCursor espera;
    if (!m_bAtribDocAberto || !m_pAtribDoc) {
        if (m_pLink && m_pLink->IsNET()) {
            // In networked work the user chooses the classes and teachers he takes; no lock is
            // held while he does.
            const std::optional<CAtribDialogos::SAtribuicoes> escolha =
                CAtribDialogos::Instalado()->Atribuicoes(m_pTabHora.get(), m_pLink.get(), this);
            if (!escolha)
                return;
            if (!m_pAtribDoc)
                CriaAtribDoc(escolha->turmas, escolha->professores);
        } else if (!m_pAtribDoc) {
            AtribDocumento();
        }
    }
    auto* doc = qobject_cast<CAtribDocumento*>(m_pAtribDoc.data());
    if (!doc)
        return;
    SetOpenFlag(33006, true);
    PreencheMenuEditor();
    auto* frame = new CSplitterAtribFrame(this, m_pTabHora.get(), doc);
    OpenChildWindow(frame, nullptr, ModoAtribuicao, QStringLiteral("Definição das Atribuições"));
    // The panes' state shows once the window is the active one.
    frame->GetVista()->MostraEstado();
    updateActions();
}
