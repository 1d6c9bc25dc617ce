/*
 * Fills a tree with the class timetables in use that have subjects, under their course or at the
 * root when they have none, and turns the chosen names back into timetables. Filling the tree also
 * sets the course and year on each of these timetables, so it changes the model as well as the
 * display.
 */
#include "panes/DlgEscMultTurmaView.h"

#include "controls/MultiTree.h"
#include "model/Curso.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

#include <QStandardItem>

#include <algorithm>
#include <map>

CDlgEscMultTurmaView::CDlgEscMultTurmaView(CListaFrame* frame) : CDlgMultiTreeView(frame, true) {}

void CDlgEscMultTurmaView::OnInitialUpdate() {
    TabHora* tabHora = GetTabHora();
    if (!tabHora)
        return;
    // The map keeps the courses sorted by abbreviation; courses with the same abbreviation share
    // one item.
    std::map<QString, std::vector<TurmaHorario*>> porCurso;
    std::vector<TurmaHorario*> semCurso;
    for (TurmaHorario* th : tabHora->GetTurmasEmUso()) {
        if (!th || th->GetNumDiscs() < 1)
            continue;
        int codigo = 0, ano = 0;
        tabHora->GetCursoTurma(th->GetNome(), codigo, ano);
        // A code below 1, or one the store has no course for, gives null: the timetable then gets
        // course 0 and year 0 and goes to the root.
        CCurso* curso = codigo >= 1 ? tabHora->GetCurso(codigo) : nullptr;
        // The exports read the course from the timetable.
        th->SetCurso(curso ? codigo : 0, curso, curso ? ano : 0);
        if (curso) {
            porCurso[curso->GetSigla()].push_back(th);
        } else if (std::none_of(semCurso.begin(), semCurso.end(),
                                [&](TurmaHorario* o) { return o->IsSame(th); })) {
            // Inserted in place, so the list stays ordered by IsLess; a timetable that IsSame
            // finds there already is left out.
            semCurso.insert(std::upper_bound(semCurso.begin(), semCurso.end(), th,
                                             [](TurmaHorario* a, TurmaHorario* b) { return a->IsLess(b); }),
                            th);
        }
    }
    CMultiTree* tree = GetTree();
    for (const auto& [sigla, turmas] : porCurso) {
        QStandardItem* curso = tree->InsereItem(nullptr, sigla, ImgFechado);
        for (TurmaHorario* th : turmas) {
            tree->InsereItem(curso, th->GetNome(), th->IsAlterado() ? ImgAlterado : ImgNormal);
            // A single altered class marks the whole course.
            if (th->IsAlterado())
                tree->SetImagem(curso, ImgGrupoAlterado);
        }
        tree->OrdenaFilhos(curso);
    }
    for (TurmaHorario* th : semCurso)
        tree->InsereItem(nullptr, th->GetNome(), th->IsAlterado() ? ImgAlterado : ImgNormal);
}

// Looks each chosen text up as a class name; one without a timetable in use adds nothing.
void CDlgEscMultTurmaView::CollectSelection() {
    for (const QString& nome : TextosEscolhidos())
        if (TurmaHorario* th = GetTabHora() ? GetTabHora()->GetTurmaHorarioEmUso(nome) : nullptr)
            m_Escolhidos << th;
}
