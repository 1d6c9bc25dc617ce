/*
 * Wipes a class's preferences and restores them from a private TurmaHorario that holds nothing but
 * a copy of them. Do and Undo find the class again by the copy's name, so they act on the object
 * the document holds at that moment and change no marks when it holds none.
 */
#include "assign/CmdApagarPrefsEx.h"

#include "assign/AtribDoc.h"
#include "model/TurmaHorario.h"

CCmdApagarPrefsEx::CCmdApagarPrefsEx(CAtribDoc* doc, const TurmaHorario* turma) : COrvoCommandEx(doc) {
    if (!turma)
        return;
    m_pPreferencias = std::make_unique<TurmaHorario>(turma->GetOwner(), turma->GetTurma(),
                                                     turma->GetNumDias(), turma->GetNumHoras());
    m_pPreferencias->CopyPreferencias(*turma);
}

CCmdApagarPrefsEx::~CCmdApagarPrefsEx() = default;

void CCmdApagarPrefsEx::Do() {
    COrvoCommandEx::Do();
    if (!m_pPreferencias)
        return;
    if (TurmaHorario* turma = m_pDoc->FindTurmaHorario(m_pPreferencias->GetNome())) {
        turma->ClearPreferencias();
        m_pDoc->DeletePreferencias(turma, QStringLiteral("ProibicaoTurmas"));
    }
    // Set even when the class was not found; a null class at construction returns before this.
    m_bDone = true;
}

void CCmdApagarPrefsEx::Undo() {
    COrvoCommandEx::Undo();
    if (!m_pPreferencias)
        return;
    if (TurmaHorario* turma = m_pDoc->FindTurmaHorario(m_pPreferencias->GetNome())) {
        // Cleared first, so that marks set after Do do not stay beside the restored ones.
        turma->ClearPreferencias();
        turma->CopyPreferencias(*m_pPreferencias);
        m_pDoc->SavePreferencias(turma, QStringLiteral("ProibicaoTurmas"));
        m_pDoc->SetTurmaActual(turma);
    }
    m_bUndone = true;
}
