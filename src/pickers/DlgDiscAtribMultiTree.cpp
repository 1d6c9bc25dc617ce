/*
 * Shows the document's joint subjects as roots with their classes below, and on OK turns the
 * chosen leaves back into assignments. That lookup goes by the texts shown, subject from the
 * parent and class from the item, so they must stay as the document knows them.
 */
#include "pickers/DlgDiscAtribMultiTree.h"

#include "controls/MultiTree.h"
#include "model/AtribDados.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/TurmaHorario.h"

#include <QStandardItem>

#include <algorithm>

CDlgDiscAtribMultiTree::CDlgDiscAtribMultiTree(QWidget* parent, CAtribDados* doc, bool single)
    : CDlgMultiTree(parent, single), m_pDoc(doc) {
    SetImagens(215, 215, 415);
    if (!doc)
        return;
    CMultiTree* tree = GetTree();
    for (DiscTurmas* junta : doc->GetDiscTurmas()) {
        QStandardItem* item = tree->InsereItem(nullptr, junta->GetNome(), 0);
        for (TurmaHorario* t : junta->GetTurmas())
            if (t)
                tree->InsereItem(item, t->GetNome(), 2);
        tree->OrdenaFilhos(item);
    }
    tree->OrdenaFilhos(nullptr);
}

void CDlgDiscAtribMultiTree::OnOK() {
    m_Escolhidas.clear();
    for (QStandardItem* item : GetTree()->ItensEscolhidos()) {
        // A root names a subject but no class, which is not enough to find an assignment.
        if (!item->parent())
            continue;
        DiscAtrib* disc = m_pDoc ? m_pDoc->FindDiscAtrib(item->parent()->text(), item->text()) : nullptr;
        if (!disc)
            continue;
        // The first of several assignments that IsMesmaDisc calls the same is kept.
        if (std::none_of(m_Escolhidas.begin(), m_Escolhidas.end(),
                         [&](const DiscAtrib* d) { return d->IsMesmaDisc(disc); }))
            m_Escolhidas.push_back(disc);
    }
    done(IDOK);
}
