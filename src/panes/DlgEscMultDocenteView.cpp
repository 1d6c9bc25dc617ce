/*
 * Fills a tree with the teachers in use, those with a group under its code and the others at the
 * root, and turns the chosen texts back into timetables. OnInitialUpdate first sorts out groups
 * and ungrouped teachers, then inserts the groups, the ungrouped and at last the members. Items
 * carry only text and picture, so CollectSelection finds each timetable again by name.
 */
#include "panes/DlgEscMultDocenteView.h"

#include "controls/MultiTree.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "store/TabHora.h"

#include <QCollator>
#include <QLocale>
#include <QStandardItem>

#include <algorithm>

CDlgEscMultDocenteView::CDlgEscMultDocenteView(CListaFrame* frame) : CDlgMultiTreeView(frame, true) {}

void CDlgEscMultDocenteView::OnInitialUpdate() {
    if (!GetTabHora())
        return;
    const std::vector<ProfessorHorario*> professores = GetTabHora()->GetProfessoresEmUso();
    CMultiTree* tree = GetTree();
    QStringList grupos;
    std::vector<ProfessorHorario*> semGrupo;
    for (ProfessorHorario* ph : professores) {
        if (!ph || !ph->GetProfessor())
            continue;
        if (CGrupoDoc* g = ph->GetProfessor()->GetGrupo()) {
            if (!grupos.contains(g->GetCodigo()))
                grupos << g->GetCodigo();
        } else {
            semGrupo.push_back(ph);
        }
    }
    std::sort(grupos.begin(), grupos.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    // Names follow Portuguese order, where "Álvaro" comes before "Bruno"; the plain comparison
    // used for the group codes would put it after "Zulmira". Names that compare equal keep the
    // store's order.
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Portugal)};
    std::stable_sort(semGrupo.begin(), semGrupo.end(),
                     [&](const ProfessorHorario* a, const ProfessorHorario* b) {
                         return collator.compare(a->GetNome(), b->GetNome()) < 0;
                     });
    // The groups go in before their members, because the last loop looks each one up among the
    // root items.
    for (const QString& g : grupos)
        tree->InsereItem(nullptr, g, ImgFechado);
    for (ProfessorHorario* ph : semGrupo)
        tree->InsereItem(nullptr, ph->GetNome(), ph->IsAlterado() ? ImgAlterado : ImgNormal);
    for (ProfessorHorario* ph : professores) {
        if (!ph || !ph->GetProfessor() || !ph->GetProfessor()->GetGrupo())
            continue;
        QStandardItem* grupo = tree->ProcuraRaiz(ph->GetProfessor()->GetGrupo()->GetCodigo());
        if (!grupo)
            continue;
        // One altered teacher is enough to mark the group, and a later unaltered one does not take
        // the mark away.
        if (ph->IsAlterado())
            tree->SetImagem(grupo, ImgGrupoAlterado);
        tree->InsereItem(grupo, ph->GetNome(), ph->IsAlterado() ? ImgAlterado : ImgNormal);
        tree->OrdenaFilhos(grupo);
    }
}

// A text for which the store has no teacher timetable in use is skipped.
void CDlgEscMultDocenteView::CollectSelection() {
    for (const QString& nome : TextosEscolhidos())
        if (ProfessorHorario* ph =
                GetTabHora() ? GetTabHora()->GetProfessorHorarioPorNomeEmUso(nome) : nullptr)
            m_Escolhidos << ph;
}
