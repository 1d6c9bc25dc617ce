/*
 * Links a teacher to an assignment and unlinks them again. Both are looked up on every run, by
 * number and by label with class, so the command can be built before the assignment exists, as
 * CCmdCopiarAtribuicaoEx does. A successful Do alone reaches m_bDone, which Undo requires.
 */
#include "assign/CmdAtribuirDocenteDiscAtribEx.h"

#include "assign/AtribDoc.h"
#include "assign/CmdInserirDocenteEx.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "store/TabHora.h"

CCmdAtribuirDocenteDiscAtribEx::CCmdAtribuirDocenteDiscAtribEx(CAtribDoc* doc, int numero,
                                                               const QString& descricao, const QString& turma)
    : COrvoCommandEx(doc), m_nNumero(numero), m_sDescricao(descricao), m_sTurma(turma) {
    // A number that TabHora does not know gets no part, and Do then stops at the missing teacher.
    if (!doc->FindProfessorHorario(numero) && doc->GetTabHora() && doc->GetTabHora()->GetProfessor(numero))
        AddParte(std::make_unique<CCmdInserirDocenteEx>(doc, numero));
}

void CCmdAtribuirDocenteDiscAtribEx::Do() {
    COrvoCommandEx::Do();
    DoPartes();
    ProfessorHorario* professor = m_pDoc->FindProfessorHorario(m_nNumero);
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    // Tested left to right: AtribuirDocente runs only when both objects exist and the teacher is
    // not yet on the assignment. A link that was there before is therefore not marked as done
    // here.
    if (!professor || !disc || disc->FindProfessor(m_nNumero) || !m_pDoc->AtribuirDocente(m_nNumero, disc)) {
        // Refused ("Não" to the clash of his hours): the teacher brought into the document for it
        // goes back where he was, as the user found him.
        UndoPartes();
        return;
    }
    m_pDoc->SaveDocenteDiscAtrib(m_nNumero, m_sDescricao, m_sTurma);
    m_pDoc->SetDiscAtribActual(disc);
    m_pDoc->SetTurmaActual(m_sTurma);
    m_pDoc->SetProfessorActual(professor);
    m_bDone = true;
}

void CCmdAtribuirDocenteDiscAtribEx::Undo() {
    COrvoCommandEx::Undo();
    ProfessorHorario* professor = m_pDoc->FindProfessorHorario(m_nNumero);
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    if (!m_bDone || !professor || !m_pDoc->FindTurmaHorario(m_sTurma) || !disc)
        return;
    m_pDoc->DeleteDocenteDiscAtrib(professor, disc->GetSiglaDisciplina(), m_sTurma,
                                   disc->GetTipoAula().GetSigla(), disc->GetNumDivisao(), -1);
    // Both sides are unlinked before the parts are undone, because a part may take the teacher out
    // of the document.
    professor->RemoveDiscAtrib(disc);
    disc->RemoveProfessor(professor);
    UndoPartes();
    m_pDoc->SetDiscAtribActual(disc);
    m_pDoc->SetTurmaActual(m_sTurma);
    // By number, as the pointer may no longer be in the document after UndoPartes.
    m_pDoc->SetProfessorActual(m_nNumero);
    m_bUndone = true;
}
