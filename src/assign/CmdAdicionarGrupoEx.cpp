/*
 * Builds a group under a fresh name, registers it with the document and then fills it, storing one
 * membership row per assignment found. Undo empties the group, unregisters it and frees it, in
 * that order.
 */
#include "assign/CmdAdicionarGrupoEx.h"

#include "assign/AtribDoc.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"

CCmdAdicionarGrupoEx::CCmdAdicionarGrupoEx(CAtribDoc* doc, const QString& turma,
                                           const QStringList& descricoes, bool mesmaSala)
    : COrvoCommandEx(doc), m_sTurma(turma), m_Descricoes(descricoes), m_bMesmaSala(mesmaSala) {}

void CCmdAdicionarGrupoEx::Do() {
    COrvoCommandEx::Do();
    const QString nome = m_pDoc->GetNovoNomeGrupo(m_sTurma);
    // No name, or one already taken, means no group is created.
    if (nome.isEmpty() || m_pDoc->FindGrupoDiscNome(nome))
        return;
    m_pGrupo = new GrupoDisc(std::vector<DiscAtrib*>(), nome, m_bMesmaSala);
    m_sNome = nome;
    m_pDoc->AddGrupoDisc(m_pGrupo);
    for (const QString& descricao : m_Descricoes) {
        // Labels that no longer match an assignment are skipped; the group is still made.
        if (DiscAtrib* disc = m_pDoc->FindDiscAtrib(descricao, m_sTurma)) {
            m_pGrupo->AddDiscAtrib(disc);
            m_pDoc->InsertDiscGrupo(disc, m_pGrupo);
        }
    }
    m_bDone = true;
}

void CCmdAdicionarGrupoEx::Undo() {
    COrvoCommandEx::Undo();
    if (!m_bDone || !m_pGrupo)
        return;
    // A copy of the list, because the loop removes members from the group while walking it.
    const std::vector<DiscAtrib*> membros = m_pGrupo->GetMembros();
    for (auto it = membros.rbegin(); it != membros.rend(); ++it) {
        m_pDoc->DeleteDiscGrupo(*it, m_pGrupo);
        m_pGrupo->RemoveDiscAtrib(*it);
    }
    m_pDoc->RemoveGrupoDisc(m_sNome);
    delete m_pGrupo;
    m_pGrupo = nullptr;
    m_bUndone = true;
}
