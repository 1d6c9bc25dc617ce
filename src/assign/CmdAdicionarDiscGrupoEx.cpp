/*
 * Puts an assignment into a group and stores the membership, finding the assignment anew by label
 * and class in both directions.
 */
#include "assign/CmdAdicionarDiscGrupoEx.h"

#include "assign/AtribDoc.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"

CCmdAdicionarDiscGrupoEx::CCmdAdicionarDiscGrupoEx(CAtribDoc* doc, const QString& turma,
                                                   const QString& descricao, GrupoDisc* grupo)
    : COrvoCommandEx(doc), m_sTurma(turma), m_sDescricao(descricao), m_pGrupo(grupo),
      m_sNomeGrupo(grupo ? grupo->GetNome() : QString()) {}

void CCmdAdicionarDiscGrupoEx::Do() {
    COrvoCommandEx::Do();
    if (!m_pGrupo)
        return;
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    // A refusal by the group leaves m_bDone unset here, and Undo then has nothing to take out.
    if (!disc || !m_pGrupo->CanColocar(disc))
        return;
    m_pGrupo->AddDiscAtrib(disc);
    m_pDoc->InsertDiscGrupo(disc, m_pGrupo);
    m_bDone = true;
}

void CCmdAdicionarDiscGrupoEx::Undo() {
    COrvoCommandEx::Undo();
    if (!m_bDone || !m_pGrupo)
        return;
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    if (!disc)
        return;
    m_pDoc->DeleteDiscGrupo(disc, m_pGrupo);
    m_pGrupo->RemoveDiscAtrib(disc);
    // The command lets go of the group here, so a further Do or Undo stops at its null check.
    m_pGrupo = nullptr;
    m_sNomeGrupo.clear();
    m_bUndone = true;
}
