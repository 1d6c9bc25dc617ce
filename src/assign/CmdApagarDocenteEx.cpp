/*
 * Withdraws a teacher from each assignment through parts, then takes the teacher out of the
 * document unless non-teaching service remains. The same object is kept for Undo, not a copy, so
 * ownership moves: m_bPropria is true while the command holds the teacher and false while the
 * document does.
 */
#include "assign/CmdApagarDocenteEx.h"

#include "assign/AtribDoc.h"
#include "assign/CmdRetirarDocenteDiscAtribEx.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"

CCmdApagarDocenteEx::CCmdApagarDocenteEx(CAtribDoc* doc, int numero)
    : COrvoCommandEx(doc), m_nNumero(numero), m_pProfessor(doc->FindProfessorHorario(numero)) {
    if (!m_pProfessor)
        return;
    m_bAlterado = m_pProfessor->IsAlterado();
    const std::vector<DiscAtrib*>& discs = m_pProfessor->GetDiscAtribs();
    for (auto it = discs.rbegin(); it != discs.rend(); ++it) {
        const DiscAtrib* disc = *it;
        AddParte(std::make_unique<CCmdRetirarDocenteDiscAtribEx>(
            doc, numero, disc->GetNome(), disc->GetTurma() ? disc->GetTurma()->GetNome() : QString()));
    }
}

CCmdApagarDocenteEx::~CCmdApagarDocenteEx() {
    ApagaPartes();
    // The teacher is freed only if Do took it out and Undo did not return it; the document is told
    // to forget it before the pointer dies.
    if (m_bPropria && m_pProfessor->GetNumServicos() == 0) {
        m_pDoc->EsqueceProfessor(m_pProfessor);
        delete m_pProfessor;
    }
}

void CCmdApagarDocenteEx::Do() {
    COrvoCommandEx::Do();
    // The number must still lead to the same object, not to another teacher who now has it.
    if (!m_pProfessor || m_pDoc->FindProfessorHorario(m_nNumero) != m_pProfessor)
        return;
    m_pDoc->DeleteDocente(m_pProfessor);
    m_pDoc->DeletePreferencias(m_pProfessor, QStringLiteral("ProibicaoDocentes"));
    // Runs before the removal below, as the parts are given the teacher's number rather than a
    // pointer.
    DoPartes();
    if (m_pProfessor->GetNumServicos() == 0) {
        m_pDoc->RemoveProfessorHorario(m_nNumero);
        m_bPropria = true;
    }
    m_bDone = true;
}

void CCmdApagarDocenteEx::Libertados(std::vector<const TemHorario*>& horarios) const {
    // A teacher with non-teaching service stays in the document.
    if (m_pProfessor && m_pDoc->FindProfessorHorario(m_nNumero) == m_pProfessor &&
        m_pProfessor->GetNumServicos() == 0)
        horarios.push_back(m_pProfessor);
    COrvoCommandEx::Libertados(horarios);
}

void CCmdApagarDocenteEx::Retidos(std::vector<const TemHorario*>& horarios) const {
    // Reports the teacher as long as this command, not the document, holds it.
    if (m_bPropria)
        horarios.push_back(m_pProfessor);
    COrvoCommandEx::Retidos(horarios);
}

void CCmdApagarDocenteEx::Undo() {
    COrvoCommandEx::Undo();
    if (!m_pProfessor || !m_bDone)
        return;
    // Back in the document before the parts are undone, so that the number leads to the teacher
    // again.
    m_pDoc->AddProfessorHorario(m_pProfessor);
    m_bPropria = false;
    UndoPartes();
    // Follows the parts, so that whatever they do to the flag is overwritten before the row is
    // saved.
    m_pProfessor->SetAlterado(m_bAlterado);
    m_pDoc->SaveDocente(m_pProfessor);
    m_pDoc->SavePreferencias(m_pProfessor, QStringLiteral("ProibicaoDocentes"));
    m_pDoc->SetProfessorActual(m_pProfessor);
    m_bUndone = true;
}
