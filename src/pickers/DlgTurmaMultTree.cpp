/*
 * Gathers class names according to the mode, looks up each one's course and builds a two-level
 * tree from the result. The constructors for a document and for the data store reduce their source
 * to the same store pointer, timetables and records and delegate to the main one, which fills the
 * tree at once. OnOK() reads the names back from the texts of the chosen items.
 */
#include "pickers/DlgTurmaMultTree.h"

#include "controls/MultiTree.h"
#include "model/AtribDados.h"
#include "model/Curso.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <QStandardItem>

#include <algorithm>
#include <map>

namespace {
// Returns plain pointers to objects the store holds, so they are valid only while it keeps them; a
// null store gives an empty list.
std::vector<Turma*> TurmasDe(TabHora* tabHora) {
    std::vector<Turma*> lista;
    if (tabHora)
        for (const auto& t : tabHora->GetTurmas())
            if (t)
                lista.push_back(t.get());
    return lista;
}
// Without a store or a current solution there are no timetables: mode 1 then offers nothing and
// mode 2 each class record.
std::vector<TurmaHorario*> HorariosDe(TabHora* tabHora) {
    if (tabHora && tabHora->GetSolucao())
        return tabHora->GetSolucao()->GetTurmas();
    return {};
}
} // namespace

CDlgTurmaMultTree::CDlgTurmaMultTree(QWidget* parent, ArmazemModelo* armazem,
                                     const std::vector<TurmaHorario*>& horarios,
                                     const std::vector<Turma*>& turmas, QStringList* nomes, int modo,
                                     bool single)
    : CDlgMultiTree(parent, single), m_pArmazem(armazem), m_Horarios(horarios), m_Turmas(turmas),
      m_pNomes(nomes), m_nModo(modo) {
    SetImagens(203, 204, 415);
    Preenche();
}

// A null document gives a null store and two empty lists, hence an empty tree.
CDlgTurmaMultTree::CDlgTurmaMultTree(QWidget* parent, CAtribDados* doc, QStringList* nomes, int modo,
                                     bool single)
    : CDlgTurmaMultTree(parent, doc ? doc->GetArmazem() : nullptr,
                        doc ? doc->GetTurmasHorario() : std::vector<TurmaHorario*>(),
                        doc ? doc->GetTurmasRegisto() : std::vector<Turma*>(), nomes, modo, single) {}

CDlgTurmaMultTree::CDlgTurmaMultTree(QWidget* parent, TabHora* tabHora, QStringList* nomes, int modo,
                                     bool single)
    : CDlgTurmaMultTree(parent, tabHora, HorariosDe(tabHora), TurmasDe(tabHora), nomes, modo, single) {}

void CDlgTurmaMultTree::Preenche() {
    QStringList turmas;
    switch (m_nModo) {
    case 0:
        for (Turma* t : m_Turmas)
            turmas << t->GetSigla();
        break;
    case 1:
        for (TurmaHorario* h : m_Horarios)
            if (h->GetNumDiscs() > 0)
                turmas << h->GetNome();
        break;
    default:
        // Records and timetables are matched by name: with records A and B and a timetable named
        // A, just B is offered.
        for (Turma* t : m_Turmas)
            if (std::none_of(m_Horarios.begin(), m_Horarios.end(),
                             [&](TurmaHorario* h) { return h->GetNome() == t->GetSigla(); }))
                turmas << t->GetSigla();
        break;
    }
    QStringList semCurso;
    std::map<QString, QStringList> porCurso; // by course sigla: ordinal order
    for (const QString& turma : turmas) {
        // The code starts at 0, so without a store each class counts as having no course.
        int codigo = 0, ano = 0;
        if (m_pArmazem)
            m_pArmazem->GetCursoTurma(turma, codigo, ano);
        CCurso* curso = codigo >= 1 && m_pArmazem ? m_pArmazem->GetCurso(codigo) : nullptr;
        if (curso) {
            porCurso[curso->GetSigla()] << turma;
        } else if (codigo < 1 || m_nModo == 1) {
            // A code of 1 or more whose course is not found puts the class at the root in mode 1
            // and drops it in the other modes. Root names are added once; names under a course are
            // not checked for repeats.
            if (!semCurso.contains(turma))
                semCurso << turma;
        }
    }
    std::sort(semCurso.begin(), semCurso.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    CMultiTree* tree = GetTree();
    for (const auto& [sigla, lista] : porCurso) {
        QStandardItem* curso = tree->InsereItem(nullptr, sigla, 0);
        for (const QString& turma : lista)
            tree->InsereItem(curso, turma, 2);
        // Children go in as gathered, so each course is sorted after its last class is inserted.
        tree->OrdenaFilhos(curso);
    }
    for (const QString& turma : semCurso)
        tree->InsereItem(nullptr, turma, 2);
}

void CDlgTurmaMultTree::OnOK() {
    // The check covers names the caller's list already held too, so those are not added again.
    for (QStandardItem* item : GetTree()->ItensEscolhidos())
        if (m_pNomes && !m_pNomes->contains(item->text()))
            m_pNomes->append(item->text());
    done(IDOK);
}
