/*
 * Applies one set of values to a subject in each of its classes by running one part per class, and
 * undoes it through the same parts.
 */
#include "assign/CmdAlterarDiscTurmasEx.h"

#include "assign/AtribDoc.h"
#include "assign/CmdAlterarDiscAtribEx.h"
#include "model/DiscTurmas.h"
#include "model/TurmaHorario.h"

CCmdAlterarDiscTurmasEx::CCmdAlterarDiscTurmasEx(CAtribDoc* doc, const QString& descricao,
                                                 const CAtribDoc::SValores& valores)
    : COrvoCommandEx(doc) {
    const DiscTurmas* discTurmas = doc->FindDiscTurmas(descricao);
    if (!discTurmas)
        return;
    m_sDescricao = descricao;
    // Each part records its class's old values as it is built, so classes whose values differed
    // each get their own back.
    for (const TurmaHorario* turma : discTurmas->GetTurmas())
        AddParte(std::make_unique<CCmdAlterarDiscAtribEx>(doc, descricao, turma->GetNome(), valores));
}

void CCmdAlterarDiscTurmasEx::Do() {
    COrvoCommandEx::Do();
    DoPartes();
    m_pDoc->SetDiscTurmasActual(m_sDescricao);
}

void CCmdAlterarDiscTurmasEx::Undo() {
    COrvoCommandEx::Undo();
    UndoPartes();
    m_bUndone = true;
}
