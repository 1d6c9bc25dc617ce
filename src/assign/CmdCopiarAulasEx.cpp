/*
 * Puts the lessons kept in a CAulasDisc into the assignment found by label and class, then writes
 * its rows. The lessons are taken at construction, so later changes to the source assignment do
 * not reach the target.
 */
#include "assign/CmdCopiarAulasEx.h"

#include "assign/AtribDoc.h"
#include "assign/AulasDisc.h"
#include "assign/CmdApagarAulasEx.h"
#include "model/DiscAtrib.h"

CCmdCopiarAulasEx::CCmdCopiarAulasEx(CAtribDoc* doc, const QString& turma, const QString& descricao,
                                     const DiscAtrib* origem)
    : COrvoCommandEx(doc), m_sTurma(turma), m_sDescricao(descricao) {
    if (origem)
        m_pAulas = std::make_unique<CAulasDisc>(*origem);
}

CCmdCopiarAulasEx::CCmdCopiarAulasEx(CAtribDoc* doc, const QString& turma, const QString& descricao,
                                     const CAulasDisc& aulas)
    : COrvoCommandEx(doc), m_sTurma(turma), m_sDescricao(descricao),
      m_pAulas(std::make_unique<CAulasDisc>(aulas)) {}

CCmdCopiarAulasEx::~CCmdCopiarAulasEx() = default;

void CCmdCopiarAulasEx::Do() {
    COrvoCommandEx::Do();
    DiscAtrib* disc = m_pDoc->FindDiscAtrib(m_sDescricao, m_sTurma);
    // A null source leaves m_pAulas empty, and then neither the assignment nor its rows are
    // touched.
    if (!disc || !m_pAulas)
        return;
    m_pAulas->Repoe(disc);
    m_pDoc->SaveAulasDisc(disc);
    // The grid brings the source's prohibitions and choices along: their rows follow.
    m_pDoc->SavePreferencias(disc, QStringLiteral("ProibicaoDisciplinas"));
}

void CCmdCopiarAulasEx::Undo() {
    COrvoCommandEx::Undo();
    // Runs as a temporary command outside the parts: it works from the class and label alone, and
    // what it records is gone when the statement ends.
    CCmdApagarAulasEx(m_pDoc, m_sTurma, m_sDescricao).Do();
    m_pDoc->SetTurmaActual(m_sTurma);
    m_pDoc->SetDiscAtribActual(m_sDescricao, m_sTurma);
    m_bUndone = true;
}
