/*
 * Clears an assignment's lessons and marks, in memory and in the stored rows. The grid is recorded
 * when the command is built, and Undo hands that record to a copying command instead of rebuilding
 * the lessons itself.
 */
#include "assign/CmdApagarAulasEx.h"

#include "assign/AtribDoc.h"
#include "assign/AulasDisc.h"
#include "assign/CmdCopiarAulasEx.h"
#include "model/DiscAtrib.h"

CCmdApagarAulasEx::CCmdApagarAulasEx(CAtribDoc* doc, const QString& turma, const QString& descricao)
    : COrvoCommandEx(doc), m_sTurma(turma), m_sDescricao(descricao) {
    // Must be taken before Do empties the grid; without it Undo returns early.
    if (const DiscAtrib* disc = doc->FindDiscAtrib(descricao, turma))
        m_pAulas = std::make_unique<CAulasDisc>(*disc);
}

CCmdApagarAulasEx::~CCmdApagarAulasEx() = default;

void CCmdApagarAulasEx::Do() {
    COrvoCommandEx::Do();
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    if (!disc)
        return;
    // The class, room and teacher entries go with the lessons: none may outlive the assignment.
    m_pDoc->ApagarAulasDisc(disc);
    disc->LimparCom();
    m_pDoc->DeleteAulasDisc(disc);
    m_pDoc->DeletePreferencias(disc, QStringLiteral("ProibicaoDisciplinas"));
    m_pDoc->SetDiscAtribActual(disc);
    m_pDoc->SetTurmaActual(m_sTurma);
}

void CCmdApagarAulasEx::Undo() {
    COrvoCommandEx::Undo();
    if (!m_pAulas)
        return;
    // A temporary command run on the spot: its Do places the lessons, and it is discarded at the
    // end of the statement.
    CCmdCopiarAulasEx(m_pDoc, m_sTurma, m_sDescricao, *m_pAulas).Do();
    m_pDoc->SetDiscAtribActual(m_sDescricao, m_sTurma);
    m_pDoc->SetTurmaActual(m_sTurma);
    m_bUndone = true;
}
