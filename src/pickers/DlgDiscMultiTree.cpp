/*
 * Offers the assignments of the solution's classes in a two-level tree and returns one of them.
 * The public constructor delegates to the protected one for the pictures and result pointers, then
 * fills the tree. OnOK works from the tree's current index and writes the two texts through the
 * caller's pointers.
 */
#include "pickers/DlgDiscMultiTree.h"

#include "controls/MultiTree.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <QStandardItem>
#include <QStandardItemModel>

CDlgDiscMultiTree::CDlgDiscMultiTree(QWidget* parent, QString* disciplina, QString* turma)
    : CDlgMultiTree(parent, true), m_pDisciplina(disciplina), m_pTurma(turma) {
    SetImagens(203, 204, 215);
}

CDlgDiscMultiTree::CDlgDiscMultiTree(QWidget* parent, TabHora* tabHora, QString* disciplina, QString* turma,
                                     UtilizadoresSessao utilizadores)
    : CDlgDiscMultiTree(parent, disciplina, turma) {
    CSolucaoHorario* solucao = tabHora ? tabHora->GetSolucao() : nullptr;
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    // The tree stays empty, so OK can only answer IDCANCEL.
    if (!solucao)
        return;
    CMultiTree* tree = GetTree();
    for (TurmaHorario* turmaHorario : solucao->GetTurmas()) {
        QList<unsigned> ids;
        // A failed request counts as nobody holding the class.
        if (utilizadores && utilizadores(&ids, turmaHorario->GetNome(), epoca ? epoca->GetNumEpoca() : 0) &&
            !ids.isEmpty())
            continue;
        QStandardItem* classe = tree->InsereItem(nullptr, turmaHorario->GetNome(), 0);
        for (DiscAtrib* disc : turmaHorario->GetDiscAtribs())
            if (disc)
                tree->InsereItem(classe, disc->GetDescricao(), 2);
        tree->OrdenaFilhos(classe);
    }
    tree->OrdenaFilhos(nullptr);
}

void CDlgDiscMultiTree::OnOK() {
    const QModelIndex caret = GetTree()->currentIndex();
    // Only an index with a parent is an assignment. Leaving here keeps both of the caller's
    // strings unchanged.
    if (!caret.isValid() || !caret.parent().isValid()) {
        done(IDCANCEL);
        return;
    }
    if (m_pDisciplina)
        *m_pDisciplina = caret.data().toString();
    if (m_pTurma)
        *m_pTurma = caret.parent().data().toString();
    done(IDOK);
}
