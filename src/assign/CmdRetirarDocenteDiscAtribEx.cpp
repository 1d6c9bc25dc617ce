/*
 * Unlinks a teacher from one assignment and can link them again. The constructor copies what both
 * directions need (labels, share, role, flag) while the link still exists; Do and Undo then look
 * the objects up again by number and label instead of holding pointers. The role is worked out
 * once, at construction, and used in both directions.
 */
#include "assign/CmdRetirarDocenteDiscAtribEx.h"

#include "assign/AtribDoc.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"

#include <algorithm>

namespace {

// The class's roles with the teacher taken out (papel) or put in (professor) at that role.
void MudaPapel(TurmaHorario* turma, int papel, ProfessorHorario* professor) {
    if (!turma || papel < 0 || papel > 2)
        return;
    // SetDirector takes the three roles together, so the two that do not change are read and
    // passed back. With papel 1 and a null professor, the first secretary is cleared while the
    // director and second secretary stay.
    ProfessorHorario* director = papel == 0 ? professor : turma->GetDirector();
    ProfessorHorario* sec1 = papel == 1 ? professor : turma->GetSecretario1();
    ProfessorHorario* sec2 = papel == 2 ? professor : turma->GetSecretario2();
    turma->SetDirector(director, sec1, sec2, turma->GetSalaReuniao(), turma->GetOrdem());
}

bool MesmoProfessor(const ProfessorHorario* a, const ProfessorHorario* b) {
    return a && b && a->GetNumero() == b->GetNumero();
}

} // namespace

CCmdRetirarDocenteDiscAtribEx::CCmdRetirarDocenteDiscAtribEx(CAtribDoc* doc, int numero,
                                                             const QString& descricao, const QString& turma)
    : COrvoCommandEx(doc) {
    ProfessorHorario* professor = doc->FindProfessorHorario(numero);
    DiscAtrib* disc = doc->FindDiscAtrib(descricao, turma);
    if (!professor || !disc || !disc->GetTurma())
        return;
    // Without this mark Do returns before setting m_bDone, so Undo does nothing either.
    m_bRegistado = true;
    m_nNumero = numero;
    m_sDescricao = disc->GetNome();
    m_sTurma = disc->GetTurma()->GetNome();
    m_sDisciplina = disc->GetSiglaDisciplina();
    m_sTipoAula = disc->GetTipoAula().GetSigla();
    m_nDivisao = disc->GetNumDivisao();
    // The share has to be read before Do cuts the link, since Undo links with it.
    m_nPercentagem = professor->GetHorasDisc(disc);
    const TurmaHorario* classe = disc->GetTurma();
    m_bTurmaAlterada = classe->IsAlterado();
    const auto& discs = professor->GetDiscAtribs();
    const auto naTurma = std::count_if(discs.begin(), discs.end(), [classe](const DiscAtrib* d) {
        return d->GetTurma() && d->GetTurma()->GetNome() == classe->GetNome();
    });
    // The count includes the assignment being removed, so 1 means that none is left in the class
    // afterwards. With 2, m_nPapel stays -1 and the role is kept.
    if (naTurma == 1) {
        if (MesmoProfessor(classe->GetDirector(), professor))
            m_nPapel = 0;
        else if (MesmoProfessor(classe->GetSecretario1(), professor))
            m_nPapel = 1;
        else if (MesmoProfessor(classe->GetSecretario2(), professor))
            m_nPapel = 2;
    }
}

void CCmdRetirarDocenteDiscAtribEx::Do() {
    COrvoCommandEx::Do();
    if (!m_bRegistado)
        return;
    ProfessorHorario* professor = m_pDoc->FindProfessorHorario(m_nNumero);
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    if (!professor || !disc)
        return;
    m_pDoc->DeleteDocenteDiscAtrib(professor, m_sDisciplina, m_sTurma, m_sTipoAula, m_nDivisao, m_nPapel);
    disc->RemoveProfessor(professor);
    // A role of -1 makes this call return without touching the class.
    MudaPapel(disc->GetTurma(), m_nPapel, nullptr);
    m_pDoc->SetProfessorActual(professor);
    m_bDone = true;
}

void CCmdRetirarDocenteDiscAtribEx::Undo() {
    COrvoCommandEx::Undo();
    ProfessorHorario* professor = m_pDoc->FindProfessorHorario(m_nNumero);
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    if (!m_bDone || !professor || !disc)
        return;
    professor->AddDiscAtrib(disc, m_nPercentagem);
    if (!disc->HasProfessor(professor))
        disc->AddProfessor(professor);
    professor->AddAulasDisc(disc);
    if (m_nPapel >= 0) {
        MudaPapel(disc->GetTurma(), m_nPapel, professor);
        // The flag goes back after the role change and before SaveTurma, so that the class is
        // saved with the recorded value.
        disc->GetTurma()->SetAlterado(m_bTurmaAlterada);
        m_pDoc->SaveTurma(disc->GetTurma());
    }
    m_pDoc->SaveDocenteDiscAtrib(m_nNumero, m_sDescricao, m_sTurma);
    m_pDoc->SetProfessorActual(professor);
    m_pDoc->SetTurmaActual(m_sTurma);
    m_pDoc->SetDiscAtribActual(disc);
    m_bUndone = true;
}
