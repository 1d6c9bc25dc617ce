/*
 * Joins one assignment to several spacing rules and stores each membership. The assignment is
 * looked up by label and class on each run, so it may have been replaced in between, while the
 * rules are held by pointer and must outlive the command.
 */
#include "assign/CmdAdicionarDiscEspacamentoEx.h"

#include "assign/AtribDoc.h"
#include "model/DiscAtrib.h"
#include "model/EspacoDiscEx.h"

CCmdAdicionarDiscEspacamentoEx::CCmdAdicionarDiscEspacamentoEx(CAtribDoc* doc, const QString& turma,
                                                               const QString& descricao,
                                                               std::vector<EspacoDiscEx*> espacos)
    : COrvoCommandEx(doc), m_sTurma(turma), m_sDescricao(descricao), m_Espacos(std::move(espacos)) {}

void CCmdAdicionarDiscEspacamentoEx::Do() {
    COrvoCommandEx::Do();
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    if (!disc)
        return;
    m_bEncontrada = true;
    for (EspacoDiscEx* espaco : m_Espacos) {
        espaco->AddDiscAtrib(disc);
        m_pDoc->InsertDiscEspacamento(disc, espaco);
    }
    m_bDone = true;
}

void CCmdAdicionarDiscEspacamentoEx::Undo() {
    COrvoCommandEx::Undo();
    // If Do never found the assignment, nothing was joined and Undo leaves the rules alone.
    DiscAtrib* disc = m_bEncontrada ? m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma) : nullptr;
    if (!disc)
        return;
    for (EspacoDiscEx* espaco : m_Espacos) {
        // The row goes first, then the membership: the reverse of Do.
        m_pDoc->DeleteDiscEspacamento(disc, espaco->GetNumero());
        espaco->RemoveDiscAtrib(disc);
    }
    m_bUndone = true;
}
