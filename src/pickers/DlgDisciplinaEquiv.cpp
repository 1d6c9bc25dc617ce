/*
 * Fills the inherited picker with the assignments that match a reference or, without one, with
 * those that have no lessons. The strings passed in name the reference first and receive the
 * choice later, when the inherited OnOK runs.
 */
#include "pickers/DlgDisciplinaEquiv.h"

#include "controls/MultiTree.h"
#include "model/AtribDados.h"
#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"

#include <QStandardItem>

CDlgDisciplinaEquiv::CDlgDisciplinaEquiv(QWidget* parent, QString* disciplina, QString* turma,
                                         CAtribDados* doc)
    : CDlgDiscMultiTree(parent, disciplina, turma) {
    if (!doc)
        return;
    // Must be read before OnOK overwrites the strings. If the class is not found, the reference
    // stays null and the wider list is offered.
    if (turma && disciplina)
        if (TurmaHorario* t = doc->FindTurmaHorario(*turma))
            m_pReferencia = t->FindDiscDescricao(*disciplina);
    CMultiTree* tree = GetTree();
    for (TurmaHorario* t : doc->GetTurmasHorario()) {
        std::vector<DiscAtrib*> candidatas;
        if (m_pReferencia) {
            if (auto iguais = t->GetDiscsIguais(m_pReferencia))
                candidatas = *iguais;
        } else {
            for (DiscAtrib* d : t->GetDiscAtribs())
                if (d && !d->HasAulas())
                    candidatas.push_back(d);
        }
        QStandardItem* classe = nullptr;
        for (DiscAtrib* d : candidatas) {
            if (d->GetGrupo())
                continue;
            // The class gets its root at its first ungrouped candidate, so one whose candidates
            // are all grouped adds nothing.
            if (!classe)
                classe = tree->InsereItem(nullptr, t->GetNome(), 0);
            tree->InsereItem(classe, d->GetDescricao(), 2);
        }
        if (classe)
            tree->OrdenaFilhos(classe);
    }
    tree->OrdenaFilhos(nullptr);
}
