/*
 * Deletes a subject from each class that has it, leaving the work per class to parts. Each part
 * takes its class off the shared subject, which is removed once its class list is empty. Undo goes
 * the other way: shared subject first, then the parts.
 */
#include "assign/CmdApagarDiscTurmasEx.h"

#include "assign/AtribDoc.h"
#include "assign/CmdApagarDiscAtribEx.h"
#include "model/DiscTurmas.h"
#include "model/TurmaHorario.h"

CCmdApagarDiscTurmasEx::CCmdApagarDiscTurmasEx(CAtribDoc* doc, const QString& descricao)
    : COrvoCommandEx(doc) {
    const DiscTurmas* discTurmas = doc->FindDiscTurmas(descricao);
    if (!discTurmas)
        return;
    // The copy keeps the full class list while the parts shorten the original's.
    m_pCopia = new DiscTurmas(*discTurmas);
    for (const TurmaHorario* turma : m_pCopia->GetTurmas())
        AddParte(std::make_unique<CCmdApagarDiscAtribEx>(doc, descricao, turma->GetNome()));
}

CCmdApagarDiscTurmasEx::~CCmdApagarDiscTurmasEx() {
    ApagaPartes();
    // After Undo the copy is in the document and must not be deleted here.
    if (!m_bCopiaNoDocumento)
        delete m_pCopia;
}

void CCmdApagarDiscTurmasEx::Do() {
    COrvoCommandEx::Do();
    if (!m_pCopia)
        return;
    DoPartes();
    // Left without classes it goes (deleted: nothing points at it), so that Undo finds its place free.
    const QString descricao = m_pCopia->GetNome();
    if (DiscTurmas* discTurmas = m_pDoc->FindDiscTurmas(descricao);
        discTurmas && discTurmas->GetTurmas().empty()) {
        m_pDoc->RemoveDiscTurmas(descricao);
        delete discTurmas;
    }
    m_bDone = true;
}

void CCmdApagarDiscTurmasEx::Undo() {
    COrvoCommandEx::Undo();
    // Adds nothing if a shared subject of that name is still present.
    if (!m_pCopia || m_bCopiaNoDocumento || m_pDoc->FindDiscTurmas(m_pCopia->GetNome()))
        return;
    m_pDoc->AddDiscTurmas(m_pCopia);
    m_bCopiaNoDocumento = true;
    // The parts look for the shared subject by name, so the copy must already be in the document.
    UndoPartes();
    m_pDoc->SetDiscTurmasActual(m_pCopia->GetNome());
    m_bUndone = true;
}
