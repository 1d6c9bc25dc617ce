// The assignment commands of the three-tree view.
#include "assignui/AtribViewEx.h"

#include "assign/AtribDoc.h"
#include "assign/CursorEspera.h"
#include "assignui/AtribDialogos.h"
#include "controls/TriStateTreeCtrl.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoTabListFrm.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "reports/CDiscTurListView.h"
#include "reports/CDocAtribListView.h"
#include "reports/CTurDiscListView.h"
#include "reportsui/OrvoListaView.h"
#include "store/TabHora.h"

#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <optional>

namespace {

// The values of an assignment or of a shared subject, as the change dialog shows them.
template <class D> CAtribDoc::SValores Valores(const D& disc) {
    // The same code serves DiscAtrib and DiscTurmas, so both must keep these getters under the
    // same names.
    CAtribDoc::SValores v;
    v.horas = disc.GetHorasMax();
    v.numAulas = disc.GetNumAulas();
    v.alunos = disc.GetAlunos();
    v.opcao = disc.IsOpcao();
    // The room travels by name; no preferred room becomes an empty string, so a null pointer is
    // not followed.
    v.sala = disc.GetSalaPreferencial() ? disc.GetSalaPreferencial()->GetNome() : QString();
    v.nomeTurno = disc.GetNomeTurno();
    return v;
}

} // namespace

// Run by a command that succeeded, while its CComandoDoc is still alive. The current item is read
// after the rebuild because an item pointer taken earlier may belong to a tree that has since been
// emptied. Selecting that item brings the document's current object and the position pane back in
// line with the tree.
void CAtribViewEx::Refaz() {
    ActualizaArvores(-1);
    const int tab = GetTab();
    QTreeWidgetItem* item = m_pArvores[tab]->currentItem();
    SelecionaItem(item, tab);
    CalculaPosicao(tab, Texto(item));
}

// Everything is kept as texts and numbers, with no pointers, because a refused command may replace
// the model objects and a rebuild replaces the tree items. What has no current object keeps its
// default: an empty name, or -1 for the teacher.
CAtribViewEx::SSeleccao CAtribViewEx::GuardaSeleccao() const {
    SSeleccao s;
    s.tab = GetTab();
    s.caminho = Caminho(m_pArvores[s.tab]->currentItem());
    s.tipo = m_pAtrib->GetTipoSeleccionado();
    if (const TurmaHorario* turma = m_pAtrib->GetTurmaActual())
        s.turma = turma->GetNome();
    // An assignment is found again by two keys, its description and its class, since several
    // classes can have the same subject. One without a class keeps an empty class name.
    if (const DiscAtrib* disc = m_pAtrib->GetDiscAtribActual()) {
        s.disc = disc->GetDescricao();
        s.turmaDisc = disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
    }
    if (const DiscTurmas* dt = m_pAtrib->GetDiscTurmasActual())
        s.discTurmas = dt->GetNome();
    if (const ProfessorHorario* prof = m_pAtrib->GetProfessorActual())
        s.professor = prof->GetNumero();
    return s;
}

// The document comes first and the trees second: ActualizaArvores selects by the document's
// current objects, so these must already be the right ones when it runs. The saved path then picks
// the exact item in the saved tab, and SelecionaItem makes the document follow whatever item was
// really found, which may differ if the old one no longer exists.
void CAtribViewEx::RepoeSeleccao(const SSeleccao& s) {
    m_pAtrib->SetTurmaActual(s.turma);
    m_pAtrib->SetDiscTurmasActual(s.discTurmas);
    m_pAtrib->SetProfessorActual(s.professor);
    // The buffer is loaded again only for another assignment: one being typed into stays.
    DiscAtrib* disc = m_pAtrib->FindDiscAtrib(s.disc, s.turmaDisc);
    if (disc != m_pAtrib->GetDiscAtribActual())
        m_pAtrib->SetDiscAtribActual(disc);
    // Set after the current objects and before the rebuild, so that the trees are filled with the
    // kind that was selected before the command.
    m_pAtrib->SetTipoSeleccionado(s.tipo);
    ActualizaArvores(-1);
    RepoeSelecao(s.tab, s.caminho);
    QTreeWidgetItem* item = m_pArvores[s.tab]->currentItem();
    SelecionaItem(item, s.tab);
    CalculaPosicao(s.tab, Texto(item));
}

// Both counters and the selection are taken here, before the document is touched, so the object
// must be created after the dialog closes and before the first change. Created later, it would
// miss a command already listed and would save a selection that had already moved.
CAtribViewEx::CComandoDoc::CComandoDoc(CAtribViewEx* vista)
    : m_pVista(vista), m_nComandos(vista->m_pAtrib->GetNumComandos()),
      m_nDesfeitos(vista->m_pAtrib->GetNumDesfeitos()), m_Antes(vista->GuardaSeleccao()) {}

// The body runs before the members are destroyed, so the trees are already rebuilt on live objects
// when m_Caixas goes and its waiting boxes are released. A box shown earlier could let the trees
// repaint or react while their items still point at freed objects.
CAtribViewEx::CComandoDoc::~CComandoDoc() {
    // After a listed command the refresh is left to the caller, which knows what to select; most
    // call Refaz.
    if (Feito())
        return;
    // A changed count of undone commands means that memory was put back, so item pointers can no
    // longer be relied on and the names saved at the start are used instead.
    if (m_pVista->m_pAtrib->GetNumDesfeitos() != m_nDesfeitos) {
        m_pVista->RepoeSeleccao(m_Antes);
        return;
    }
    // Refused before it changed anything, or it found nothing to do: the items are sound, and the
    // document's selection is the current item's again.
    const int tab = m_pVista->GetTab();
    // Read now and not at construction, so that it is the item the tree shows at the end of the
    // command.
    QTreeWidgetItem* item = m_pVista->m_pArvores[tab]->currentItem();
    m_pVista->SelecionaItem(item, tab);
    m_pVista->CalculaPosicao(tab, Texto(item));
}

// Compares for difference, not growth. True tells that a command was listed, not that it changed
// something: OnApagarAtribuicao also asks UltimoComandoFeito for that.
bool CAtribViewEx::CComandoDoc::Feito() const {
    return m_pVista->m_pAtrib->GetNumComandos() != m_nComandos;
}

// Each level leads to the next one down, and a leaf leads to a new top-level item. In tab 1, for
// example, a shared subject (2) gives a class, a class (0) gives a teacher, and a teacher (3) or
// no selection gives a new shared subject. The kind comes from the document's selection, not from
// the tree item, so the two must be in step.
void CAtribViewEx::OnInserir() {
    // The natural child of the selected item, by tab and kind.
    enum { Turma, Disc, Docente };
    const int tab = GetTab();
    const int tipo = m_pAtrib->GetTipoSeleccionado();
    int comando = Turma;
    switch (tab) {
    case 0:
        comando = tipo == TipoTurma ? Disc : tipo == TipoDisciplina ? Docente : Turma;
        break;
    case 1:
        comando = tipo == TipoTurma ? Docente : tipo == TipoDisciplina ? Turma : Disc;
        break;
    default:
        comando = tipo == TipoTurma        ? Docente
                  : tipo == TipoDisciplina ? Turma
                  : tipo == TipoDocente    ? Disc
                                           : Docente;
        break;
    }
    if (comando == Turma)
        OnAtribuirTurma();
    else if (comando == Disc)
        OnAtribuirDisciplina();
    else
        OnAtribuirDocente();
}

// In tab 0 the chosen classes enter the document on their own. In the other tabs they are joined
// to the subject at or above the current item, and in tab 2 also to the teacher above that
// subject.
void CAtribViewEx::OnAtribuirTurma() {
    const int tab = GetTab();
    CTriStateTreeCtrl* tree = m_pArvores[tab];
    QTreeWidgetItem* item = tree->currentItem();
    CAtribDialogos* dialogos = CAtribDialogos::Instalado();
    if (tab == 0) {
        const std::optional<QStringList> turmas = dialogos->EscolheTurmas(
            m_pAtrib, m_pAtrib->GetTurmasEscolhidas(), m_pAtrib->GetTurmas(), 2, this);
        if (!turmas)
            return;
        // Nothing is begun until the dialog is accepted, so a cancel leaves no trace. The wait
        // cursor is declared first and therefore destroyed last: it still covers the rebuild that
        // CComandoDoc may do on leaving.
        CCursorEspera espera;
        CComandoDoc comando(this);
        m_pAtrib->UmaOperacao([&] {
            for (const QString& sigla : *turmas)
                m_pAtrib->InserirTurma(sigla);
        });
        if (!comando.Feito())
            return;
        // Without a current class the rebuilt trees would have none to select, so the last one
        // chosen is used. A class that was already current stays.
        if (m_pAtrib->GetTurmaActual() == nullptr && !turmas->isEmpty())
            m_pAtrib->SetTurmaActual(turmas->back());
        Refaz();
        return;
    }
    // A class item stands for its subject, one level up. No item, a teacher item, or a class at
    // the top level fails the test below and ends the command.
    QTreeWidgetItem* itDisc = Tipo(item) == TipoTurma ? item->parent() : item;
    if (!itDisc || Tipo(itDisc) != TipoDisciplina)
        return;
    const QString rotulo = Texto(itDisc);
    DiscTurmas* dt = m_pAtrib->FindDiscTurmas(rotulo);
    if (!dt)
        return;
    // In tab 2 the subject hangs under a teacher; in tab 1 it is a top-level item with no parent,
    // so prof stays null and the classes are added without a teacher.
    auto* prof = tab == 2 ? static_cast<ProfessorHorario*>(Objecto(itDisc->parent())) : nullptr;
    const std::optional<QStringList> turmas = dialogos->EscolheTurmas(
        m_pAtrib, m_pAtrib->GetTurmasEscolhidas(), dt->GetTurmas(), prof ? 1 : 2, this);
    if (!turmas)
        return;
    CCursorEspera espera;
    CComandoDoc comando(this);
    // Taken as a number before the operation starts: a refused step can replace the teacher object
    // while the loop is still running.
    const int numero = prof ? prof->GetNumero() : -1;
    // The classes chosen, each with its assignment (and the class itself when it is new), are one
    // operation.
    m_pAtrib->UmaOperacao([&] {
        for (const QString& sigla : *turmas) {
            if (prof)
                m_pAtrib->AtribuirDocenteDiscAtrib(numero, rotulo, sigla);
            else
                m_pAtrib->InserirTurmaDiscTurmas(sigla, rotulo);
        }
    });
    if (comando.Feito())
        Refaz();
}

// What is added depends on the tab: an assignment for one class (0), a shared subject with no
// class yet (1), or existing assignments given to a teacher (2). Every early return comes before
// comando is filled, so the final test can dereference it without checking.
void CAtribViewEx::OnAtribuirDisciplina() {
    const int tab = GetTab();
    QTreeWidgetItem* item = m_pArvores[tab]->currentItem();
    CAtribDialogos* dialogos = CAtribDialogos::Instalado();
    // Begun once the dialog has given what the document needs.
    std::optional<CComandoDoc> comando;
    if (tab == 0) {
        // With a subject selected, the new one becomes its sibling, under the same class.
        QTreeWidgetItem* itTurma = Tipo(item) == TipoDisciplina ? item->parent() : item;
        if (!itTurma || Tipo(itTurma) != TipoTurma)
            return;
        const std::optional<CAtribDialogos::SDiscTurma> r = dialogos->DiscTurma(m_pAtrib->GetTabHora(), this);
        if (!r)
            return;
        CCursorEspera espera;
        comando.emplace(this);
        m_pAtrib->InserirDiscAtrib(Texto(itTurma), r->disciplina, r->tipoAula, r->valores);
    } else if (tab == 1) {
        const std::optional<CAtribDialogos::SDiscTurma> r = dialogos->DiscTurma(m_pAtrib->GetTabHora(), this);
        if (!r)
            return;
        CCursorEspera espera;
        comando.emplace(this);
        m_pAtrib->InserirDiscTurmas(r->disciplina, r->tipoAula, r->valores);
    } else {
        QTreeWidgetItem* itProf = Tipo(item) == TipoDisciplina ? item->parent() : item;
        auto* prof = Tipo(itProf) == TipoDocente ? static_cast<ProfessorHorario*>(Objecto(itProf)) : nullptr;
        if (!prof)
            return;
        const std::optional<std::vector<DiscAtrib*>> discs = dialogos->EscolheDiscAtribs(m_pAtrib, this);
        if (!discs)
            return;
        CCursorEspera espera;
        comando.emplace(this);
        // By names: a step refused undoes the earlier ones, possibly into new objects.
        const int numero = prof->GetNumero();
        // Assignments without a class cannot be named by the pair used below, and those that
        // already have the teacher need no change, so both are left out. The dialog's pointers are
        // not used once the operation begins.
        std::vector<std::pair<QString, QString>> alvos;
        for (const DiscAtrib* disc : *discs)
            if (disc->GetTurma() && !disc->HasProfessor(prof))
                alvos.emplace_back(disc->GetDescricao(), disc->GetTurma()->GetNome());
        m_pAtrib->UmaOperacao([&] {
            for (const auto& [descricao, turma] : alvos)
                m_pAtrib->AtribuirDocenteDiscAtrib(numero, descricao, turma);
        });
    }
    // The command object outlives the branch that filled it, so its destructor runs at the end of
    // the method, after Refaz or in place of it.
    if (comando->Feito())
        Refaz();
}

// Tab 2 brings teachers into the document, with or without work; tabs 0 and 1 give teachers to the
// assignment at or above the current item.
void CAtribViewEx::OnAtribuirDocente() {
    const int tab = GetTab();
    CTriStateTreeCtrl* tree = m_pArvores[tab];
    QTreeWidgetItem* item = tree->currentItem();
    CAtribDialogos* dialogos = CAtribDialogos::Instalado();
    TabHora* tabHora = m_pAtrib->GetTabHora();
    if (tab == 2) {
        std::vector<unsigned> excluidos;
        // Teachers already at the top of this tree are passed to the dialog as excluded numbers.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (auto* p = static_cast<ProfessorHorario*>(Objecto(tree->topLevelItem(i))))
                excluidos.push_back(static_cast<unsigned>(p->GetNumero()));
        const std::optional<std::vector<unsigned>> numeros =
            dialogos->EscolheDocentes(tabHora, m_pAtrib->GetProfessoresEscolhidos(), excluidos, this);
        if (!numeros)
            return;
        CCursorEspera espera;
        CComandoDoc comando(this);
        m_pAtrib->UmaOperacao([&] {
            for (unsigned n : *numeros)
                m_pAtrib->InserirDocente(static_cast<int>(n));
        });
        if (!comando.Feito())
            return;
        // Shown at once, also without an assignment, until the tree is rebuilt.
        QTreeWidgetItem* ultimo = nullptr;
        // The search by name avoids a second item for a teacher already shown, or for a number
        // chosen twice. Numbers the document does not know are skipped.
        for (unsigned n : *numeros)
            if (ProfessorHorario* prof = m_pAtrib->FindProfessorHorario(static_cast<int>(n)))
                if (!tree->FindItemByText(nullptr, prof->GetNome()))
                    ultimo = NovoItem(tree, nullptr, prof->GetNome(), 3, prof, TipoDocente);
        tree->SortChildren(nullptr);
        if (ultimo)
            tree->setCurrentItem(ultimo);
        // The argument names the tree to leave out: tabs 0 and 1 are rebuilt, while this one keeps
        // the items just added, which a rebuild could drop.
        ActualizaArvores(2);
        return;
    }
    // Tab 0: the assignment and its class; tab 1: the class and its subject.
    QTreeWidgetItem* itMeio = Tipo(item) == TipoDocente ? item->parent() : item;
    // The two trees hold the same pair in opposite order: class then subject in tab 0, subject
    // then class in tab 1. The middle item must have a parent, because the other half of the pair
    // is read from it.
    const int tipoMeio = tab == 0 ? TipoDisciplina : TipoTurma;
    if (!itMeio || Tipo(itMeio) != tipoMeio || !itMeio->parent())
        return;
    const QString sigla = tab == 0 ? Texto(itMeio->parent()) : Texto(itMeio);
    const QString rotulo = tab == 0 ? Texto(itMeio) : Texto(itMeio->parent());
    TurmaHorario* turma = m_pAtrib->FindTurmaHorario(sigla);
    DiscAtrib* disc = turma ? turma->FindDiscDescricao(rotulo) : nullptr;
    if (!disc)
        return;
    // Teachers who already have this assignment are excluded from the choice.
    std::vector<unsigned> excluidos;
    for (const ProfessorHorario* p : disc->GetProfessores())
        excluidos.push_back(static_cast<unsigned>(p->GetNumero()));
    const std::optional<std::vector<unsigned>> numeros =
        dialogos->EscolheDocentes(tabHora, m_pAtrib->GetProfessoresEscolhidos(), excluidos, this);
    if (!numeros)
        return;
    CCursorEspera espera;
    CComandoDoc comando(this);
    m_pAtrib->UmaOperacao([&] {
        for (unsigned n : *numeros)
            m_pAtrib->AtribuirDocenteDiscAtrib(static_cast<int>(n), rotulo, sigla);
    });
    if (comando.Feito())
        Refaz();
}

// What is removed depends on the whole path: the same teacher item means one assignment's teacher
// in tabs 0 and 1, but the teacher himself in tab 2. On success this tree is corrected by hand and
// just the other two are rebuilt.
void CAtribViewEx::OnApagarAtribuicao() {
    const int tab = GetTab();
    CTriStateTreeCtrl* tree = m_pArvores[tab];
    QTreeWidgetItem* item = tree->currentItem();
    if (!item)
        return;
    CCursorEspera espera;
    QTreeWidgetItem* pai = item->parent();
    QTreeWidgetItem* avo = pai ? pai->parent() : nullptr;
    const int tipo = Tipo(item);
    auto numero = [](const QTreeWidgetItem* it) {
        auto* p = static_cast<ProfessorHorario*>(Objecto(it));
        return p ? p->GetNumero() : -1;
    };
    CComandoDoc comando(this);
    // Tab and kind form one key: a teacher (3) in tab 1 gives 13, a shared subject (2) in tab 2
    // gives 22. An item of kind -1 gives -1, 9 or 19, which match no case, so nothing is done. New
    // kinds must stay below 10 or the keys of two tabs would overlap.
    switch (tab * 10 + tipo) {
    case 0 + TipoTurma:
        m_pAtrib->ApagarTurma(Texto(item));
        break;
    case 0 + TipoDisciplina:
        m_pAtrib->ApagarDiscAtrib(Texto(item), Texto(pai));
        break;
    case 0 + TipoDocente:
        // The path is class, subject, teacher, so the subject is the parent and the class the
        // grandparent; in tab 1 these two swap.
        m_pAtrib->RetirarDocenteDiscAtrib(numero(item), Texto(pai), Texto(avo));
        break;
    case 10 + TipoTurma:
        m_pAtrib->ApagarDiscAtrib(Texto(pai), Texto(item));
        break;
    case 10 + TipoDisciplina:
        m_pAtrib->ApagarDiscTurmas(Texto(item));
        break;
    case 10 + TipoDocente:
        m_pAtrib->RetirarDocenteDiscAtrib(numero(item), Texto(avo), Texto(pai));
        break;
    case 20 + TipoTurma:
        m_pAtrib->RetirarDocenteDiscAtrib(numero(avo), Texto(pai), Texto(item));
        break;
    case 20 + TipoDisciplina:
        // The item is the teacher's whole label, so one call covers it without naming a class; the
        // case above takes a single class from him.
        m_pAtrib->RetirarDocenteDiscTurma(numero(pai), Texto(item));
        break;
    case 20 + TipoDocente:
        m_pAtrib->ApagarDocente(numero(item));
        break;
    default:
        break;
    }
    // A delete that was refused leaves the item where it is, still selected, and the document's
    // selection on it again, so that it can be tried once more (CComandoDoc); so does one that
    // found nothing to do (listed all the same), which changed nothing.
    if (!comando.Feito())
        return;
    // Listed but without effect: the item must stay, and since CComandoDoc does nothing once Feito
    // is true, the selection is put back here.
    if (!m_pAtrib->UltimoComandoFeito()) {
        SelecionaItem(item, tab);
        CalculaPosicao(tab, Texto(item));
        return;
    }
    // Done: the item leaves the tree; the parent takes the state of its first remaining child.
    {
        // Deleting the current item makes Qt move the current one and signal it. Blocked, the
        // handlers do not run while the tree is half changed; the new current item is selected
        // explicitly below.
        QSignalBlocker bloqueio(tree);
        delete item;
        if (pai && m_bCaixas) {
            if (pai->childCount() > 0) {
                QTreeWidgetItem* primeiro = pai->child(0);
                tree->UpdateParentStates(primeiro,
                                         Objecto(primeiro) && Objecto(primeiro)->IsMarcado() ? 1 : 0);
            } else {
                // With no children left there is no state to derive, so the parent's box goes back
                // to state 0.
                tree->SetStateImage(pai, 0);
            }
        }
    }
    QTreeWidgetItem* actual = tree->currentItem();
    SelecionaItem(actual, tab);
    CalculaPosicao(tab, Texto(actual));
    ActualizaArvores(tab);
}

// Two paths: the shared subject itself in tab 1, or one class's assignment, reached from whichever
// item names both subject and class. Other items end the command. The trees are not rebuilt on
// success, which is why the item pointer can still be used at the end.
void CAtribViewEx::OnAlterarAtribuicao() {
    const int tab = GetTab();
    QTreeWidgetItem* item = m_pArvores[tab]->currentItem();
    const int tipo = Tipo(item);
    CAtribDialogos* dialogos = CAtribDialogos::Instalado();
    CAtribDialogos::SDiscActual actual;
    if (tab == 1 && tipo == TipoDisciplina) {
        DiscTurmas* dt = m_pAtrib->FindDiscTurmas(Texto(item));
        if (!dt)
            return;
        actual.disciplina = dt->GetSiglaDisciplina();
        actual.tipoAula = dt->GetTipoAula();
        actual.valores = Valores(*dt);
        const std::optional<CAtribDoc::SValores> v =
            dialogos->AlterarDisc(m_pAtrib->GetTabHora(), actual, this);
        if (!v)
            return;
        // After a refusal the method must return without touching item, since the destructor may
        // rebuild the trees and delete it.
        CCursorEspera espera;
        CComandoDoc comando(this);
        m_pAtrib->AlterarDiscTurmas(Texto(item), *v);
        if (!comando.Feito())
            return;
    } else {
        QString rotulo;
        QString sigla;
        if (tab == 0 && tipo == TipoDisciplina) {
            rotulo = Texto(item);
            sigla = Texto(item->parent());
        } else if (tab == 1 && tipo == TipoTurma) {
            rotulo = Texto(item->parent());
            sigla = Texto(item);
        } else if (tab == 2 && tipo == TipoTurma && item->parent() && item->parent()->parent()) {
            rotulo = Texto(item->parent());
            sigla = Texto(item);
        } else {
            return;
        }
        DiscAtrib* disc = m_pAtrib->FindDiscAtrib(rotulo, sigla);
        if (!disc)
            return;
        actual.disciplina = disc->GetSiglaDisciplina();
        actual.tipoAula = disc->GetTipoAula();
        actual.valores = Valores(*disc);
        std::optional<CAtribDoc::SValores> v = dialogos->AlterarDisc(m_pAtrib->GetTabHora(), actual, this);
        if (!v)
            return;
        // For a single assignment the shift name it already has replaces whatever the dialog
        // returned; the path for a shared subject passes the dialog's value on.
        v->nomeTurno = actual.valores.nomeTurno;
        CCursorEspera espera;
        CComandoDoc comando(this);
        m_pAtrib->AlterarDiscAtrib(rotulo, sigla, *v);
        if (!comando.Feito())
            return;
    }
    m_pArvores[tab]->setCurrentItem(item);
    m_pAtrib->UpdateAllViews(this);
}

// The source is the document's current class, whatever tab or item is showing.
void CAtribViewEx::OnCopiarAtribuicao() {
    TurmaHorario* origem = m_pAtrib->GetTurmaActual();
    if (!origem)
        return;
    const std::optional<CAtribDialogos::SCopiaAtrib> r =
        CAtribDialogos::Instalado()->CopiaAtrib(m_pAtrib, this);
    if (!r)
        return;
    // Copied out because the class object may be replaced if the operation is refused.
    const QString sigla = origem->GetNome();
    const int tab = GetTab();
    CTriStateTreeCtrl* tree = m_pArvores[tab];
    QString ultimo;
    CCursorEspera espera;
    CComandoDoc comando(this);
    // The copies onto every class chosen are one operation: one wait for another program's lock,
    // one box, and all of them copied or none.
    const bool copiada = m_pAtrib->UmaOperacao([&] {
        // The source is skipped if chosen as its own target. With source A and targets A, B and C,
        // B and C are copied onto and ultimo ends as C; with A alone it stays empty and the method
        // stops below.
        for (const QString& alvo : r->alvos)
            if (alvo != sigla && m_pAtrib->CopiarAtribuicao(sigla, alvo, r->opcoes))
                ultimo = alvo;
    });
    // Nothing copied: the trees and the selection stay as they were (CComandoDoc).
    if (!copiada || ultimo.isEmpty())
        return;
    // The last class copied onto is the selection: highlighted in the tree, current in the
    // document and shown in the detail pane, so that the next command acts on what is seen.
    ActualizaArvores(-1);
    // Classes are top-level items in tab 0. In the other tabs no item is looked for, and the
    // current item left by the rebuild is used.
    if (QTreeWidgetItem* alvo = tab == 0 ? tree->FindItemByText(nullptr, ultimo) : nullptr) {
        // Signals are held so that the selection is handled once, by the explicit SelecionaItem
        // below.
        QSignalBlocker bloqueio(tree);
        tree->setCurrentItem(alvo);
        tree->scrollToItem(alvo);
    }
    QTreeWidgetItem* item = tree->currentItem();
    SelecionaItem(item, tab);
    CalculaPosicao(tab, Texto(item));
}

void CAtribViewEx::OnReplicarCalendario() {
    TabHora* tabHora = m_pAtrib->GetTabHora();
    if (!tabHora)
        return;
    const std::optional<std::vector<int>> semanas =
        CAtribDialogos::Instalado()->EscolheSemanas(tabHora->GetDatabase(), m_pAtrib->GetNumEpoca(), this);
    if (!semanas)
        return;
    // Anything but Yes, or a choice with no weeks, ends here with nothing changed.
    if (AskQuestionBox(QStringLiteral("Vai apagar o conteúdo das semanas de calendário.\nDeseja Continuar ?"),
                       QStringLiteral("Replica calendário"), MB_YESNO, MB_ICONQUESTION) != IDYES ||
        semanas->empty())
        return;
    m_pAtrib->ReplicaCalendario(*semanas);
}

// Works without CComandoDoc: a successful undo shows as a changed command count, and the trees are
// then rebuilt before the other views are told.
void CAtribViewEx::OnAnular() {
    CCursorEspera espera;
    const int comandos = m_pAtrib->GetNumComandos();
    m_pAtrib->Anular();
    // A refused undo keeps its command: the trees and the selection stay as they were.
    if (m_pAtrib->GetNumComandos() == comandos)
        return;
    Refaz();
    m_pAtrib->UpdateAllViews(this);
}

// The kind selected in the document decides the report. A subject is listed in tab 1 alone, where
// the item is a shared subject. If the kind has no list or its current object is null, tabela
// stays empty and no window opens.
void CAtribViewEx::OnListar() {
    if (!m_pMainFrame)
        return;
    TabHora* tab = m_pAtrib->GetTabHora();
    const int tipo = m_pAtrib->GetTipoSeleccionado();
    std::optional<ReportTable> tabela;
    if (tipo == TipoTurma) {
        if (TurmaHorario* turma = m_pAtrib->GetTurmaActual())
            tabela = CDiscTurListView::Constroi(tab, turma, m_pAtrib);
    } else if (tipo == TipoDisciplina && GetTab() == 1) {
        if (DiscTurmas* junta = m_pAtrib->GetDiscTurmasActual())
            tabela = CTurDiscListView::Constroi(tab, junta, m_pAtrib);
    } else if (tipo == TipoDocente) {
        if (ProfessorHorario* prof = m_pAtrib->GetProfessorActual())
            tabela = CDocAtribListView::Constroi(
                tab, {prof}, QStringLiteral("Horas Atribuidas a %1").arg(prof->GetNome()));
    }
    if (!tabela)
        return;
    // Copied before the table is moved into the view, because the title is needed again when the
    // window is opened.
    const QString titulo = tabela->titulo;
    auto* view = new COrvoListaView(std::move(*tabela), m_pMainFrame);
    m_pMainFrame->OpenChildWindow(new COrvoTabListFrm(m_pMainFrame, m_pAtrib), view,
                                  m_pMainFrame->GetOperationMode(), titulo);
}
