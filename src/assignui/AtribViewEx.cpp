/*
 * Shows the same assignments as three trees, by class, by subject and by teacher, and keeps their
 * selection and marks in step with the document. A move in the visible tree first has the edited
 * record written or kept, then makes the item's objects current and notifies the other observers.
 * Items are matched between trees by their texts, so a path of texts is what survives a rebuild.
 * Rebuilds and mirrored marks run under the document's filling flag, which the tree handlers test
 * to tell them from the user's own actions.
 */
#include "assignui/AtribViewEx.h"

#include "assign/AtribDoc.h"
#include "assignui/AtribDialogos.h"
#include "assignui/AtribDocumento.h"
#include "controls/FMEdit.h"
#include "controls/ImagensLista.h"
#include "controls/TriStateTreeCtrl.h"
#include "formscore/RecordFormController.h"
#include "framework/CommandRegistry.h"
#include "framework/CommandTable.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoChildFrame.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// An item carries the address of its model object, which it does not own, and its kind. The kind
// tells which class the address may be cast to.
constexpr int RoleObjecto = Qt::UserRole + 10;
constexpr int RoleTipo = Qt::UserRole + 11;

// The document's filling flag for the life of a rebuild or a mirror step.
class Preenchendo {
public:
    // The former value is remembered and put back at the end, so guards can nest: an inner one
    // that finds the flag set leaves it set for the outer one.
    explicit Preenchendo(CAtribDoc* doc) : m_pDoc(doc), m_bAntes(doc->IsActualizandoArvore()) {
        doc->SetActualizandoArvore(true);
    }
    ~Preenchendo() { m_pDoc->SetActualizandoArvore(m_bAntes); }

private:
    CAtribDoc* m_pDoc;
    bool m_bAntes;
};

// Every level of the tree in Portuguese order of the texts.
void OrdenaTudo(CTriStateTreeCtrl* tree, QTreeWidgetItem* pai) {
    // A null pai stands for the top level, whose items are counted and fetched through the tree
    // itself; the recursion then sorts below each of them.
    tree->SortChildren(pai);
    const int n = pai ? pai->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        OrdenaTudo(tree, pai ? pai->child(i) : tree->topLevelItem(i));
}

} // namespace

CAtribViewEx::CAtribViewEx(CFramePrincipal* mainFrame, CAtribDocumento* doc, QWidget* parent)
    : COrvoView(parent), m_pMainFrame(mainFrame), m_pDocumento(doc), m_pAtrib(doc->GetAtrib()) {
    setObjectName(QStringLiteral("AtribViewEx"));
    SetDocument(doc);
    m_pAtrib->AddObserver(this);

    const TabHora* tab = m_pAtrib->GetTabHora();
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    // Check boxes appear only in a term that has calendar weeks and is not itself a week. The
    // answer is taken once, here, and holds for the life of the view.
    m_bCaixas = epoca && !epoca->IsSemana() && !epoca->GetSemanas().empty();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pSeparadores = new QTabWidget(this);
    m_pSeparadores->setObjectName(QStringLiteral("1087"));
    layout->addWidget(m_pSeparadores);
    // The position in this list is the image number given to the items: 0 a class, 5 a class in
    // use by others, 2 a subject, 3 a teacher. Reordering it means changing NovoItem's callers and
    // ImagemTurma.
    const std::vector<QPixmap> imagens = {CImagensLista::Imagem(415), CImagensLista::Imagem(292),
                                          CImagensLista::Imagem(215), CImagensLista::Imagem(282),
                                          CImagensLista::Imagem(293), CImagensLista::Imagem(373)};
    const QString nomes[3] = {QStringLiteral("Turmas"), QStringLiteral("Disciplinas"),
                              QStringLiteral("Docentes")};
    for (int t = 0; t < 3; ++t) {
        auto* tree = new CTriStateTreeCtrl(m_pSeparadores);
        tree->setObjectName(QString::number(1088 + t));
        tree->setHeaderHidden(true);
        tree->SetCheckBoxes(m_bCaixas);
        tree->SetImageList(imagens);
        m_pArvores[t] = tree;
        m_pSeparadores->addTab(tree, nomes[t]);
        // The lambda handles a move of the current item. Under the filling flag it does nothing.
        // In the visible tab the record must be left first; if it stays, the tree goes back to the
        // former item and the document's current objects are not touched.
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this, t](QTreeWidgetItem* item, QTreeWidgetItem* anterior) {
                    if (!m_pDocumento || m_pAtrib->IsActualizandoArvore())
                        return;
                    if (t == GetTab()) {
                        // Its texts now: the box of a refusal comes before the item could be found again.
                        const QStringList caminho = Caminho(anterior);
                        if (!DeixaRegisto()) {
                            VoltaAoRegisto(t, caminho);
                            return;
                        }
                    }
                    SelecionaItem(item, t);
                    CalculaPosicao(t, Texto(item));
                });
        connect(tree, &CTriStateTreeCtrl::MarcaAlterada, this,
                [this, t](QTreeWidgetItem* item, int estado) { OnMarcaAlterada(t, item, estado); });
    }
    connect(m_pSeparadores, &QTabWidget::currentChanged, this, &CAtribViewEx::OnSelChangeTab);

    // No tab has number -1, so all three trees are filled. The mode is applied next because
    // OnSelChangeTab gives the focus only to an enabled tree, and that last call makes the first
    // selection current in the document.
    ActualizaArvores(-1);
    OnModoAlterado(m_pAtrib->IsLeitura());
    OnSelChangeTab(0);
}

CAtribViewEx::~CAtribViewEx() {
    // m_pAtrib belongs to the document, so it may be used only while the guarded pointer shows
    // that the document still exists.
    if (m_pDocumento)
        m_pAtrib->RemoveObserver(this);
}

int CAtribViewEx::GetTab() const {
    return m_pSeparadores->currentIndex();
}

TemHorario* CAtribViewEx::Objecto(const QTreeWidgetItem* item) {
    // The address was stored from a TemHorario pointer and must be read back as one; callers cast
    // further down according to Tipo and the tab.
    return item ? reinterpret_cast<TemHorario*>(item->data(0, RoleObjecto).value<quintptr>()) : nullptr;
}

QString CAtribViewEx::Texto(const QTreeWidgetItem* item) {
    return item ? item->text(0) : QString();
}

int CAtribViewEx::Tipo(const QTreeWidgetItem* item) {
    // No item gives -1, the value IsCommandEnabled takes for an empty selection.
    return item ? item->data(0, RoleTipo).toInt() : -1;
}

bool CAtribViewEx::IsConsolidada() const {
    const TabHora* tab = m_pAtrib->GetTabHora();
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    return epoca && epoca->IsConsolidada();
}

// Changing assignments needs edit mode and a term that is not consolidated. With no term, only the
// mode counts.
bool CAtribViewEx::IsLivre() const {
    return !IsConsolidada() && !m_pAtrib->IsLeitura();
}

QTreeWidgetItem* CAtribViewEx::NovoItem(CTriStateTreeCtrl* tree, QTreeWidgetItem* pai, const QString& texto,
                                        int imagem, TemHorario* objecto, int tipo) {
    auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(tree);
    item->setText(0, texto);
    item->setData(0, RoleObjecto, QVariant::fromValue(reinterpret_cast<quintptr>(objecto)));
    item->setData(0, RoleTipo, tipo);
    tree->SetItemImage(item, imagem);
    // State 0 is an unchecked box; without boxes no state is set at all.
    if (m_bCaixas)
        tree->SetStateImage(item, 0);
    return item;
}

int CAtribViewEx::ImagemTurma(const TemHorario* turma) const {
    return turma && m_pAtrib->IsTurmaEmUsoPorOutros(turma->GetNome()) ? 5 : 0;
}

// Rebuilding ----------------------------------------------------------------------------------

void CAtribViewEx::ActualizaArvores(int tab) {
    // A caller that has already brought one tree up to date names it to be skipped.
    for (int t = 0; t < 3; ++t)
        if (t != tab)
            Preenche(t);
}

// Refills one tree from the model. Its signals are blocked as well as the flag set, since clearing
// and inserting would move the current item. The old items are gone afterwards, so the selection
// is found again from the document's current objects and not from anything the tree held.
void CAtribViewEx::Preenche(int tab) {
    CTriStateTreeCtrl* tree = m_pArvores[tab];
    {
        Preenchendo preenchendo(m_pAtrib);
        QSignalBlocker bloqueio(tree);
        tree->setUpdatesEnabled(false);
        tree->clear();
        switch (tab) {
        case 0:
            PreencheTurmas();
            break;
        case 1:
            PreencheDisciplinas();
            break;
        default:
            PreencheDocentes();
            break;
        }
        OrdenaTudo(tree, nullptr);
        tree->setUpdatesEnabled(true);
    }
    RepoeSelecao(tab, CaminhoSeleccao(tab));
}

// Checks one item and lets the tree work out the boxes above it, so the fillers need to mark only
// leaves.
void CAtribViewEx::Marca(CTriStateTreeCtrl* tree, QTreeWidgetItem* item) {
    if (!m_bCaixas || !item)
        return;
    tree->SetStateImage(item, 1);
    tree->UpdateParentStates(item, 1);
}

void CAtribViewEx::PreencheTurmas() {
    CTriStateTreeCtrl* tree = m_pArvores[0];
    for (TurmaHorario* turma : m_pAtrib->GetTurmas()) {
        QTreeWidgetItem* it = NovoItem(tree, nullptr, turma->GetNome(), ImagemTurma(turma), turma, TipoTurma);
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            QTreeWidgetItem* itDisc = NovoItem(tree, it, disc->GetDescricao(), 2, disc, TipoDisciplina);
            for (ProfessorHorario* prof : disc->GetProfessores())
                NovoItem(tree, itDisc, prof->GetNome(), 3, prof, TipoDocente);
        }
    }
    // The marks, from the model.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = tree->topLevelItem(i);
        for (int j = 0; j < it->childCount(); ++j) {
            QTreeWidgetItem* itDisc = it->child(j);
            auto* disc = static_cast<DiscAtrib*>(Objecto(itDisc));
            // A marked subject without teachers is checked itself; one with teachers gets its box
            // from them. With two teachers of whom one is marked, only that teacher's item is
            // checked here and the subject's state follows through UpdateParentStates.
            if (!disc->IsMarcado())
                continue;
            if (disc->GetNumProfessores() == 0) {
                Marca(tree, itDisc);
                continue;
            }
            for (int k = 0; k < itDisc->childCount(); ++k)
                if (Objecto(itDisc->child(k))->IsMarcado())
                    Marca(tree, itDisc->child(k));
        }
    }
}

void CAtribViewEx::PreencheDisciplinas() {
    CTriStateTreeCtrl* tree = m_pArvores[1];
    for (DiscTurmas* dt : m_pAtrib->GetListaDiscTurmas()) {
        QTreeWidgetItem* it = NovoItem(tree, nullptr, dt->GetNome(), 2, dt, TipoDisciplina);
        for (TurmaHorario* turma : dt->GetTurmas()) {
            QTreeWidgetItem* itTurma =
                NovoItem(tree, it, turma->GetNome(), ImagemTurma(turma), turma, TipoTurma);
            // The class's own assignment is found by subject, lesson type and shift together. If
            // there is none, the class still stands under the subject, without teachers or mark.
            DiscAtrib* disc =
                turma->FindDisc(dt->GetSiglaDisciplina(), dt->GetTipoAula(), dt->GetNomeTurno());
            if (!disc)
                continue;
            for (ProfessorHorario* prof : disc->GetProfessores()) {
                QTreeWidgetItem* itProf = NovoItem(tree, itTurma, prof->GetNome(), 3, prof, TipoDocente);
                if (disc->IsMarcado() && prof->IsMarcado())
                    Marca(tree, itProf);
            }
            // With no teacher below it the class is the leaf, so it carries the assignment's mark
            // itself.
            if (disc->IsMarcado() && disc->GetNumProfessores() == 0)
                Marca(tree, itTurma);
        }
    }
}

void CAtribViewEx::PreencheDocentes() {
    CTriStateTreeCtrl* tree = m_pArvores[2];
    tree->setCurrentItem(nullptr);
    for (ProfessorHorario* prof : m_pAtrib->GetProfessores()) {
        // Teachers without assignments get no item in this tree.
        if (prof->GetDiscAtribs().empty())
            continue;
        QTreeWidgetItem* it = NovoItem(tree, nullptr, prof->GetNome(), 3, prof, TipoDocente);
        for (DiscAtrib* disc : prof->GetDiscAtribs()) {
            const QString rotulo = disc->GetDescricao();
            // A teacher's assignments with the same description share one subject item: the same
            // subject in two classes gives one item with two classes under it.
            QTreeWidgetItem* itDisc = tree->FindItemByText(it, rotulo);
            // The item's object is the shared subject, not this one assignment, and may be null
            // when the document knows none by that text. The selection therefore goes by the text.
            if (!itDisc)
                itDisc = NovoItem(tree, it, rotulo, 2, m_pAtrib->FindDiscTurmas(rotulo), TipoDisciplina);
            TurmaHorario* turma = disc->GetTurma();
            if (!turma)
                continue;
            QTreeWidgetItem* itTurma =
                NovoItem(tree, itDisc, turma->GetNome(), ImagemTurma(turma), turma, TipoTurma);
            // A teacher has one mark for all his assignments, so a class is checked only where the
            // assignment is marked too.
            if (prof->IsMarcado() && disc->IsMarcado())
                Marca(tree, itTurma);
        }
    }
}

// Names the document's current objects in the order of the tab's levels: class, subject, teacher
// in the first, subject, class, teacher in the second, teacher, subject, class in the third. When
// both a shared subject and an assignment are current, the second tab prefers the former and the
// third the latter.
QStringList CAtribViewEx::CaminhoSeleccao(int tab) const {
    const TurmaHorario* turma = m_pAtrib->GetTurmaActual();
    const DiscAtrib* disc = m_pAtrib->GetDiscAtribActual();
    const DiscTurmas* dt = m_pAtrib->GetDiscTurmasActual();
    const ProfessorHorario* prof = m_pAtrib->GetProfessorActual();
    const QString sTurma = turma ? turma->GetNome() : QString();
    const QString sDisc = disc ? disc->GetDescricao() : QString();
    const QString sDt = dt ? dt->GetNome() : QString();
    const QString sProf = prof ? prof->GetNome() : QString();
    QStringList caminho;
    switch (tab) {
    case 0:
        caminho << sTurma << sDisc << sProf;
        break;
    case 1:
        caminho << (dt ? sDt : sDisc) << sTurma << sProf;
        break;
    default:
        caminho << sProf << (disc ? sDisc : sDt) << sTurma;
        break;
    }
    // Missing levels are dropped, not kept as gaps. With a class and a teacher but no subject, the
    // first tab's path is class then teacher; RepoeSelecao stops where the next text is not found
    // and keeps the item reached so far.
    caminho.removeAll(QString());
    return caminho;
}

// Follows the path down as far as its texts are found and selects the deepest item reached. If not
// even the first is found, the first top item is taken; in an empty tree the current item becomes
// null.
void CAtribViewEx::RepoeSelecao(int tab, const QStringList& caminho) {
    CTriStateTreeCtrl* tree = m_pArvores[tab];
    QTreeWidgetItem* achado = nullptr;
    QTreeWidgetItem* pai = nullptr;
    for (const QString& texto : caminho) {
        QTreeWidgetItem* item = tree->FindItemByText(pai, texto);
        if (!item)
            break;
        achado = item;
        pai = item;
    }
    if (!achado)
        achado = tree->topLevelItem(0);
    {
        // Reselecting is no choice of the user's: the document keeps its current objects.
        Preenchendo preenchendo(m_pAtrib);
        tree->setCurrentItem(achado);
    }
    if (achado)
        tree->scrollToItem(achado);
}

// Selection -------------------------------------------------------------------------------------

bool CAtribViewEx::DeixaRegisto(CAtribDoc* doc, QWidget* painel) {
    // The editor's window: its title names it in the question, and its detail pane holds the
    // record's number boxes, checked as leaving them checks them before the record is written.
    QWidget* janela = painel->window();
    // Outside an MDI subwindow the title stays empty and the top-level window is the one whose
    // number boxes are checked.
    QString titulo;
    for (QWidget* w = painel; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) {
            janela = w;
            titulo = w->windowTitle();
            break;
        }
    // False means that the record stays in editing, and the caller must then give up whatever
    // would have left it. The check of the number boxes is passed as a callback, so the document
    // decides when it runs.
    return doc->DeixaEdicao(RecordFormController::TextoPerguntaRecusado(titulo),
                            [janela] { return FMEdit::VerificaNumeros(janela); });
}

bool CAtribViewEx::DeixaRegisto() {
    return DeixaRegisto(m_pAtrib, this);
}

// Climbing from the item and prepending gives the texts from the top level down, the order
// RepoeSelecao walks. A null item gives an empty path.
QStringList CAtribViewEx::Caminho(const QTreeWidgetItem* item) {
    QStringList caminho;
    for (; item; item = item->parent())
        caminho.prepend(Texto(item));
    return caminho;
}

// Takes texts instead of an item, because the step runs later and the tree may have been refilled
// by then.
void CAtribViewEx::VoltaAoRegisto(int tab, const QStringList& caminho) {
    // Once the click or key that moved the selection has been handled: a tree still in its mouse
    // handling would select the clicked item again.
    QTimer::singleShot(0, this, [this, tab, caminho] {
        // The view as context cancels the call if the view goes first; the document can go before
        // the view and is tested here.
        if (!m_pDocumento)
            return;
        if (GetTab() != tab) {
            // With its signals blocked, going back does not run OnSelChangeTab, which would try to
            // leave the same record again.
            const QSignalBlocker bloqueio(m_pSeparadores);
            m_pSeparadores->setCurrentIndex(tab);
        }
        RepoeSelecao(tab, caminho);
    });
}

void CAtribViewEx::OnSelChangeTab(int tab) {
    if (!m_pDocumento || tab < 0 || tab > 2)
        return;
    if (!DeixaRegisto()) {
        // The tab of the record; its tree kept its item.
        const int antes = m_pAtrib->GetSeparador();
        // The document still names the tab being left, since SelecionaItem records the new one
        // only after the record has been let go.
        VoltaAoRegisto(antes, Caminho(m_pArvores[antes]->currentItem()));
        return;
    }
    if (m_pArvores[tab]->isEnabled())
        m_pArvores[tab]->setFocus();
    // The tab shows the document's current objects where it has them.
    RepoeSelecao(tab, CaminhoSeleccao(tab));
    // RepoeSelecao worked under the filling flag, so the tree's handler did nothing; the item it
    // settled on is made current in the document explicitly.
    QTreeWidgetItem* item = m_pArvores[tab]->currentItem();
    SelecionaItem(item, tab);
    CalculaPosicao(tab, Texto(item));
    MostraPosicao();
}

// Makes the item's objects the document's current ones, shows its name in the status bar and
// notifies the other observers. The visible tab is recorded even when the call comes from a hidden
// tree, which otherwise has no effect.
void CAtribViewEx::SelecionaItem(QTreeWidgetItem* item, int tab) {
    m_pAtrib->SetSeparador(GetTab());
    if (tab != GetTab())
        return;
    // The user's ways out of the record have written it or kept it (DeixaRegisto); what is left
    // goes with the selection.
    if (!m_pAtrib->ConfirmaEdicao())
        m_pAtrib->SetModifiedFlag(false);
    const int tipo = Tipo(item);
    m_pAtrib->SetTipoSeleccionado(tipo);
    QString estado;
    switch (tipo) {
    case TipoTurma: {
        auto* turma = static_cast<TurmaHorario*>(Objecto(item));
        m_pAtrib->SetTurmaActual(turma);
        // In the other two trees a class hangs under a subject, so the parent's text and its own
        // together name the assignment. In the class tree it is a top item and names none.
        if (tab != 0)
            m_pAtrib->SetDiscAtribActual(Texto(item->parent()), Texto(item));
        estado = turma ? turma->GetNome() : QString();
        break;
    }
    case TipoDisciplina:
        if (tab == 0) {
            auto* disc = static_cast<DiscAtrib*>(Objecto(item));
            m_pAtrib->SetDiscAtribActual(disc);
            // Its class is current too, so that the other tabs find it.
            if (disc && disc->GetTurma())
                m_pAtrib->SetTurmaActual(disc->GetTurma());
            if (disc && disc->GetDisciplina())
                estado = disc->GetDisciplina()->GetNome();
        } else {
            // Outside the class tree a subject item stands for the shared subject, found by its
            // text; if the document has none, its current one is left alone.
            DiscTurmas* dt = m_pAtrib->FindDiscTurmas(Texto(item));
            if (dt)
                m_pAtrib->SetDiscTurmasActual(dt);
            if (dt && dt->GetDisciplina())
                estado = dt->GetDisciplina()->GetNome();
        }
        break;
    case TipoDocente: {
        auto* prof = static_cast<ProfessorHorario*>(Objecto(item));
        m_pAtrib->SetProfessorActual(prof);
        if (prof && prof->GetProfessor())
            estado = QStringLiteral("%1 - %2").arg(prof->GetProfessor()->GetCodigo(), prof->GetNome());
        break;
    }
    default:
        break;
    }
    if (m_pMainFrame)
        m_pMainFrame->SetPaneText(0, estado);
    // This comes last, so that the observers find the kind and the current objects already set.
    m_pAtrib->UpdateAllViews(this);
}

// Needs the kind SelecionaItem has just stored, so it must follow it. Only a top item moves the
// position, counted from 1: the third class gives 3, and choosing a subject under it leaves the 3
// standing. A text that is not found gives 0.
void CAtribViewEx::CalculaPosicao(int tab, const QString& texto) {
    static const int topo[3] = {TipoTurma, TipoDisciplina, TipoDocente};
    if (m_pAtrib->GetTipoSeleccionado() == topo[tab]) {
        m_nPosicao[tab] = 0;
        CTriStateTreeCtrl* tree = m_pArvores[tab];
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == texto) {
                m_nPosicao[tab] = i + 1;
                break;
            }
    }
    MostraPosicao();
}

void CAtribViewEx::MostraPosicao() {
    if (!m_pMainFrame)
        return;
    const int tab = GetTab();
    QString texto;
    switch (tab) {
    case 0:
        // The total is the size of the document's list. With the third of twelve classes selected
        // the pane reads "3 de 12 [ Turmas Atribuidas ]".
        texto = QStringLiteral("%1 de %2 [ Turmas Atribuidas ]")
                    .arg(m_nPosicao[0])
                    .arg(static_cast<int>(m_pAtrib->GetTurmas().size()));
        break;
    case 1:
        texto = QStringLiteral("%1 de %2 [ Disciplinas Atribuidas ]")
                    .arg(m_nPosicao[1])
                    .arg(static_cast<int>(m_pAtrib->GetListaDiscTurmas().size()));
        break;
    default:
        texto = QStringLiteral("%1 de %2 [ Docentes Atribuidos ]")
                    .arg(m_nPosicao[2])
                    .arg(static_cast<int>(m_pAtrib->GetProfessores().size()));
        break;
    }
    m_pMainFrame->SetPaneText(4, texto);
}

void CAtribViewEx::MostraEstado() {
    MostraPosicao();
    MostraModo(m_pAtrib->IsLeitura());
}

void CAtribViewEx::MostraModo(bool leitura) {
    if (!m_pMainFrame)
        return;
    m_pMainFrame->SetPaneText(5, leitura ? QStringLiteral("Leitura") : QStringLiteral("Edição"));
    // "&Editar...\tF7" is checked while the assignments are edited.
    if (CCommandRegistry* registry = m_pMainFrame->GetRegistry())
        registry->SetChecked(ID_EDITAR, !leitura);
}

void CAtribViewEx::RefreshSelection() {
    if (!m_pSeparadores->isEnabled())
        return;
    CTriStateTreeCtrl* tree = m_pArvores[GetTab()];
    // Done without the filling flag, so it counts as a choice: if the current item changes, the
    // record is left first and the document takes the new selection.
    if (QTreeWidgetItem* primeiro = tree->topLevelItem(0))
        tree->setCurrentItem(primeiro);
}

// Marks -----------------------------------------------------------------------------------------

void CAtribViewEx::OnMarcaAlterada(int tab, QTreeWidgetItem* item, int estado) {
    if (!m_pDocumento || m_pAtrib->IsActualizandoArvore())
        return;
    // The item's own object takes the mark first, any state but 0 counting as marked; the other
    // trees are then brought in line.
    if (TemHorario* obj = Objecto(item))
        obj->SetMarcado(estado != 0);
    SincronizaMarca(tab, item, estado != 0);
}

// Carries a changed leaf to the other trees by putting its texts in their order. A teacher in the
// class tree, at class, subject, teacher, is found at subject, class, teacher in the second and at
// teacher, subject, class in the third. Items above the leaves are not mirrored:
// UpdateParentStates derives their boxes.
void CAtribViewEx::SincronizaMarca(int tab, QTreeWidgetItem* item, bool marcado) {
    const int tipo = Tipo(item);
    QTreeWidgetItem* pai = item->parent();
    QTreeWidgetItem* avo = pai ? pai->parent() : nullptr;
    // In the second and third trees the changed item holds a class or a teacher, so the assignment
    // behind it has to be looked up and marked separately.
    auto marcaDisc = [&](const QString& rotulo, const QString& turma) {
        if (DiscAtrib* disc = m_pAtrib->FindDiscAtrib(rotulo, turma))
            disc->SetMarcado(marcado);
    };
    switch (tab) {
    case 0:
        // A subject without teachers has no place in the teacher tree, so only the subject tree is
        // updated.
        if (tipo == TipoDisciplina && item->childCount() == 0) {
            Espelha(1, {Texto(item), Texto(pai)}, marcado);
        } else if (tipo == TipoDocente) {
            Espelha(1, {Texto(pai), Texto(avo), Texto(item)}, marcado);
            Espelha(2, {Texto(item), Texto(pai), Texto(avo)}, marcado);
        }
        break;
    case 1:
        if (tipo == TipoTurma && item->childCount() == 0) {
            marcaDisc(Texto(pai), Texto(item));
            Espelha(0, {Texto(item), Texto(pai)}, marcado);
        } else if (tipo == TipoDocente) {
            marcaDisc(Texto(avo), Texto(pai));
            Espelha(0, {Texto(pai), Texto(avo), Texto(item)}, marcado);
            Espelha(2, {Texto(item), Texto(avo), Texto(pai)}, marcado);
        }
        break;
    default:
        if (tipo == TipoTurma) {
            marcaDisc(Texto(pai), Texto(item));
            Espelha(0, {Texto(item), Texto(pai), Texto(avo)}, marcado);
            Espelha(1, {Texto(pai), Texto(item), Texto(avo)}, marcado);
        }
        break;
    }
}

// Does nothing unless the whole path is found. This relies on a shared subject's name and an
// assignment's description being the same text.
void CAtribViewEx::Espelha(int tab, const QStringList& caminho, bool marcado) {
    CTriStateTreeCtrl* tree = m_pArvores[tab];
    QTreeWidgetItem* item = nullptr;
    for (const QString& texto : caminho) {
        item = tree->FindItemByText(item, texto);
        if (!item)
            return;
    }
    // The flag and the blocked signals keep the mirrored change from being taken for the user's
    // and mirrored back.
    Preenchendo preenchendo(m_pAtrib);
    QSignalBlocker bloqueio(tree);
    tree->SetStateImage(item, marcado ? 1 : 0);
    tree->UpdateParentStates(item, marcado ? 1 : 0);
}

void CAtribViewEx::MarcaTodos(bool marca) {
    const int tab = GetTab();
    CTriStateTreeCtrl* tree = m_pArvores[tab];
    {
        Preenchendo preenchendo(m_pAtrib);
        QSignalBlocker bloqueio(tree);
        // Visits every item with an explicit stack, pushing from last to first so that they come
        // off in tree order. Since each item is set directly, no parent's box has to be worked
        // out.
        std::vector<QTreeWidgetItem*> pilha;
        for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
            pilha.push_back(tree->topLevelItem(i));
        while (!pilha.empty()) {
            QTreeWidgetItem* item = pilha.back();
            pilha.pop_back();
            tree->SetStateImage(item, marca ? 1 : 0);
            if (TemHorario* obj = Objecto(item))
                obj->SetMarcado(marca);
            for (int i = item->childCount() - 1; i >= 0; --i)
                pilha.push_back(item->child(i));
        }
    }
    // The tree's signals were blocked during the change, so the repaint is asked for here.
    tree->viewport()->update();
    // The visible tree is already right; the other two are refilled from the model's marks.
    ActualizaArvores(tab);
}

// Mode, keys and menus ------------------------------------------------------------------------

void CAtribViewEx::OnModoAlterado(bool leitura) {
    // The trees can be used only in edit mode; in reading mode the tabs are disabled with them.
    m_pSeparadores->setEnabled(!leitura);
    for (CTriStateTreeCtrl* tree : m_pArvores)
        tree->setEnabled(!leitura);
    // Disabled trees lose the focus: the view keeps it so that the window's keys still work.
    if (!leitura)
        m_pArvores[GetTab()]->setFocus();
    else if (isVisible())
        setFocus();
    MostraModo(leitura);
}

// Sends the visible tree a key press as if typed, so the move passes through the same handler and
// leaves the record in the same way. sendEvent returns only after the key is handled, so the event
// can live on the stack.
void CAtribViewEx::Navega(int tecla) {
    if (m_pAtrib->IsLeitura()) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(m_pArvores[GetTab()], &evento);
}

QMenu* CAtribViewEx::CriaMenuContexto(QWidget* parent) {
    auto* menu = new QMenu(parent);
    auto junta = [&](int id) {
        // The actions come from the registry, so the menu shares their texts and enabled state;
        // without a main window the menu stays without commands.
        if (m_pMainFrame)
            menu->addAction(m_pMainFrame->GetRegistry()->Action(id));
    };
    for (int id : {33009, 33007, 33008})
        junta(id);
    menu->addSeparator();
    for (int id : {33150, 33010, 33016})
        junta(id);
    // The commands on marks make sense only where the trees have boxes.
    if (m_bCaixas) {
        menu->addSeparator();
        for (int id : {115, 116, 472})
            junta(id);
    }
    return menu;
}

void CAtribViewEx::contextMenuEvent(QContextMenuEvent* event) {
    CTriStateTreeCtrl* tree = m_pArvores[GetTab()];
    const QPoint noTree = tree->mapFrom(this, event->pos());
    // A click beside the tree, such as on the tab bar, opens no menu.
    if (!tree->rect().contains(noTree))
        return;
    // The enabled state depends on the tab and the selection, so it is refreshed just before the
    // menu shows.
    if (m_pMainFrame)
        m_pMainFrame->updateActions();
    QMenu* menu = CriaMenuContexto(this);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Commands --------------------------------------------------------------------------------------

std::optional<bool> CAtribViewEx::IsCommandEnabled(int id) const {
    const int tab = GetTab();
    const int tipo = m_pAtrib->GetTipoSeleccionado();
    const bool livre = IsLivre();
    const TabHora* tabHora = m_pAtrib->GetTabHora();
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    // Handles the same command numbers as OnCommand below; a command added to one belongs in the
    // other too.
    switch (id) {
    case 33009:
        // Adding a class works anywhere in the first tab, and in the others only with a class or a
        // subject selected, not a teacher.
        return livre && (tab == 0 || tipo == TipoTurma || tipo == TipoDisciplina);
    case 33007:
        // Adding a subject is open throughout the second tab; it is closed on a teacher in the
        // first and on a class in the third.
        return livre && ((tab == 0 && (tipo == TipoTurma || tipo == TipoDisciplina)) || tab == 1 ||
                         (tab == 2 && (tipo == TipoDisciplina || tipo == TipoDocente)));
    case 33008:
        // Adding a teacher is closed on the top items of the first two tabs, a class and a
        // subject, and open throughout the third.
        return livre && ((tab == 0 && (tipo == TipoDisciplina || tipo == TipoDocente)) ||
                         (tab == 1 && (tipo == TipoTurma || tipo == TipoDocente)) || tab == 2);
    case 32840:
    case 33010:
    case 33013:
    case 32836:
        return livre;
    case 33150:
        return livre && tab == 0 && tipo == TipoTurma;
    case 33016:
        // The selection must name an assignment by itself or through its parents; the second tab
        // also accepts the subject as a whole.
        return livre && ((tab == 0 && tipo == TipoDisciplina) ||
                         (tab == 1 && (tipo == TipoTurma || tipo == TipoDisciplina)) ||
                         (tab == 2 && tipo == TipoTurma));
    case 472:
        // This asks for edit mode alone, not IsLivre, so a consolidated term does not close it; at
        // least one class must be marked.
        return !m_pAtrib->IsLeitura() && m_pAtrib->HasTurmaMarcada();
    case 33018:
        return m_pAtrib->IsAnularActivo();
    case 115:
    case 116:
        // With no term the second test passes and only the mode decides.
        return !m_pAtrib->IsLeitura() && !(epoca && epoca->IsSemana());
    case 32789:
    case 33011:
    case 32847:
    case 32846:
    case 32845:
    case 32848:
        // These stay enabled in reading mode: the first is the way into editing, and Navega
        // answers with a beep there.
        return true;
    case 32838:
        // The list of the selection; a class under a subject, or an assignment under its class,
        // has none.
        return tipo != -1 && !(tab == 1 && tipo == TipoTurma) && !(tab == 0 && tipo == TipoDisciplina);
    default:
        // No opinion on other commands, which leaves the answer to whoever asked.
        return std::nullopt;
    }
}

bool CAtribViewEx::OnCommand(int id) {
    // A command that changes the document leaves the record being edited first; one that stays
    // (refused, kept at the question) runs nothing.
    switch (id) {
    case 32789:
    case 32840:
    case 33009:
    case 33007:
    case 33008:
    case 33010:
    case 33013:
    case 32836:
    case 33016:
    case 33150:
    case 472:
    case 33018:
        // True reports the command as handled though nothing ran. Moving by key or tab is missing
        // from this list because the selection handlers leave the record themselves, and asking
        // here would ask twice.
        if (!DeixaRegisto())
            return true;
        break;
    default:
        break;
    }
    switch (id) {
    case 32789:
        // Into edit mode nothing is left; out of it the record was written above.
        m_pAtrib->AlternaModo();
        break;
    case 33011:
        // Goes round 0, 1, 2 and back to 0; the tab widget's signal then runs OnSelChangeTab.
        m_pSeparadores->setCurrentIndex((GetTab() + 1) % 3);
        break;
    case 32847:
        Navega(Qt::Key_Home);
        break;
    case 32846:
        Navega(Qt::Key_Up);
        break;
    case 32845:
        Navega(Qt::Key_Down);
        break;
    case 32848:
        Navega(Qt::Key_End);
        break;
    case 115:
        MarcaTodos(true);
        break;
    case 116:
        MarcaTodos(false);
        break;
    case 32840:
        OnInserir();
        break;
    case 33009:
        OnAtribuirTurma();
        break;
    case 33007:
        OnAtribuirDisciplina();
        break;
    case 33008:
        OnAtribuirDocente();
        break;
    // Three command numbers share the one deletion.
    case 33010:
    case 33013:
    case 32836:
        OnApagarAtribuicao();
        break;
    case 33016:
        OnAlterarAtribuicao();
        break;
    case 33150:
        OnCopiarAtribuicao();
        break;
    case 472:
        OnReplicarCalendario();
        break;
    case 33018:
        OnAnular();
        break;
    case 32838:
        OnListar();
        break;
    default:
        // False tells the caller that this view does not know the command.
        return false;
    }
    return true;
}
