/*
 * Lets the user check classes and teachers in two trees and hands the choice back as two lists of
 * pointers. The constructor fills both trees from the table, disabling what is held elsewhere, and
 * only then connects the check reports. A change in the class tree is carried over to the teachers
 * of that class; a change in the teacher tree affects that tree alone. accept() collects the
 * checked items from the trees, so the lists stay empty until then.
 */
#include "assignui/DlgAtribuicoes.h"

#include "controls/CamposParametros.h"
#include "controls/ColadorPt.h"
#include "controls/ImagensLista.h"
#include "controls/StaticTransp.h"
#include "controls/TriStateTreeCtrl.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "session/Link.h"
#include "store/TabHora.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Positions in the image list given to the teacher tree in the constructor; the two orders must
// agree.
enum { ImgGrupo = 0, ImgDocente = 1 };

// Reads back the pointer that SetDados stored as an integer. An item without stored data gives
// null, which is how group items are told from teachers. The cast checks nothing, so T must be the
// type stored: Turma in the class tree, Professor in the teacher tree.
template <class T> T* Dados(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<T*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

template <class T> void SetDados(QTreeWidgetItem* item, T* dados) {
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(dados)));
}

// Only a state above zero counts as chosen. TurmaAlterada uses the wider test "not zero" when it
// looks for other classes that keep a teacher.
bool Marcado(const CTriStateTreeCtrl* arvore, const QTreeWidgetItem* item) {
    return arvore->GetCheckState(item) > 0;
}

CTriStateTreeCtrl* Arvore(int id, bool raizDecorada) {
    auto* a = new CTriStateTreeCtrl;
    a->setObjectName(QString::number(id));
    a->setHeaderHidden(true);
    a->setRootIsDecorated(raizDecorada);
    a->setMinimumSize(260, 260);
    return a;
}

} // namespace

CDlgAtribuicoes::CDlgAtribuicoes(TabHora* tab, CLink* link, QWidget* parent)
    : QDialog(parent), m_pTabHora(tab), m_pLink(link) {
    setWindowTitle(QStringLiteral("Atribuição de Turmas e Docentes:"));
    auto* titulo = new CStaticTransp(QStringLiteral("IMPORTANTE:"));
    titulo->setObjectName(QStringLiteral("1012"));
    QFont letra(QStringLiteral("Microsoft Sans Serif"));
    letra.setPointSize(14);
    titulo->setFont(letra);
    QPalette cores = titulo->palette();
    cores.setColor(QPalette::WindowText, QColor(255, 0, 0));
    titulo->setPalette(cores);
    auto* aviso = new QLabel(QStringLiteral(
        "As turmas e docentes que escolher permanecem em exclusividade enquanto estiver a realizar as suas "
        "atribuições. Mais nenhum utilizador pode em simultâneo atribuir as mesmas."));
    aviso->setWordWrap(true);

    m_pTurmas = Arvore(1049, false);
    m_pDocentes = Arvore(1088, true);
    m_pTurmas->SetImageList({CImagensLista::Imagem(203)});
    m_pDocentes->SetImageList({CImagensLista::Imagem(204), CImagensLista::Imagem(282)});
    m_pSeparadores = new QTabWidget;
    m_pSeparadores->setObjectName(QStringLiteral("1087"));
    m_pSeparadores->addTab(m_pTurmas, QStringLiteral("Turmas"));
    m_pSeparadores->addTab(m_pDocentes, QStringLiteral("Docentes"));

    QDialogButtonBox* botoes = CamposParametros::OkCancelar(this);

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(titulo);
    tudo->addWidget(aviso);
    tudo->addWidget(m_pSeparadores, 1);
    tudo->addWidget(botoes);
    resize(380, 480);

    // Both trees are filled before the signals are connected, so setting up the items cannot start
    // the handlers below.
    PreencheDocentes();
    PreencheTurmas();
    connect(m_pTurmas, &CTriStateTreeCtrl::MarcaAlterada, this, &CDlgAtribuicoes::TurmaAlterada);
    connect(m_pDocentes, &CTriStateTreeCtrl::MarcaAlterada, this, &CDlgAtribuicoes::DocenteAlterado);
}

// Without a table or a solution no class counts as held, and everything stays open to choice.
bool CDlgAtribuicoes::IsTurmaOcupada(const QString& sigla) const {
    const CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    return solucao && solucao->IsTurmaEmUsoPorOutros(sigla, m_pLink);
}

// One held class among those he teaches is enough to block the teacher. A teacher without a
// timetable record is not blocked.
bool CDlgAtribuicoes::IsDocenteBloqueado(const ProfessorHorario* professor) const {
    if (!professor)
        return false;
    QList<TurmaHorario*> turmas;
    professor->GetTurmas(turmas);
    return std::any_of(turmas.begin(), turmas.end(),
                       [this](const TurmaHorario* t) { return t && IsTurmaOcupada(t->GetNome()); });
}

// A null group makes the teacher a root item. The tree or the group given as parent owns the new
// item.
QTreeWidgetItem* CDlgAtribuicoes::ItemDocente(Professor* professor, bool bloqueado, QTreeWidgetItem* grupo) {
    auto* item = grupo ? new QTreeWidgetItem(grupo, {professor->GetNome()})
                       : new QTreeWidgetItem(m_pDocentes, {professor->GetNome()});
    m_pDocentes->SetItemImage(item, ImgDocente);
    SetDados(item, professor);
    m_pDocentes->EnableItem(item, !bloqueado);
    return item;
}

// Roots are created first, the sorted groups and then the sorted teachers without a group.
// Teachers with a group come last, since their parent item is looked up by the group's code and
// must already exist.
void CDlgAtribuicoes::PreencheDocentes() {
    if (!m_pTabHora)
        return;
    QStringList grupos;
    for (const auto& g : m_pTabHora->GetGruposDocentes())
        grupos << g->GetCodigo();
    std::stable_sort(grupos.begin(), grupos.end(), CColadorPt::Antes);
    std::vector<Professor*> semGrupo;
    for (const auto& p : m_pTabHora->GetProfessores())
        if (!p->GetGrupo())
            semGrupo.push_back(p.get());
    std::stable_sort(semGrupo.begin(), semGrupo.end(), [](const Professor* a, const Professor* b) {
        return CColadorPt::Antes(a->GetNome(), b->GetNome());
    });

    for (const QString& g : grupos) {
        // No pointer is stored in a group item; the clean-up at the end of this method relies on
        // that.
        auto* item = new QTreeWidgetItem(m_pDocentes, {g});
        m_pDocentes->SetItemImage(item, ImgGrupo);
        m_pDocentes->SetCheckable(item, true);
    }
    for (Professor* p : semGrupo)
        ItemDocente(p, IsDocenteBloqueado(m_pTabHora->GetProfessorHorario(p->GetNumero())), nullptr);
    for (const auto& p : m_pTabHora->GetProfessores()) {
        if (!p->GetGrupo())
            continue;
        QTreeWidgetItem* grupo = m_pDocentes->FindItemByText(nullptr, p->GetGrupo()->GetCodigo());
        if (!grupo)
            continue;
        ItemDocente(p.get(), IsDocenteBloqueado(m_pTabHora->GetProfessorHorarioPorNome(p->GetNome())), grupo);
        m_pDocentes->SortChildren(grupo);
    }
    // A group without teachers is not shown.
    for (int i = m_pDocentes->topLevelItemCount() - 1; i >= 0; --i) {
        // Going from the last root to the first keeps the remaining indexes valid, since deleting
        // an item also takes it out of the tree. The test for stored data spares teachers without
        // a group, who have no children either.
        QTreeWidgetItem* item = m_pDocentes->topLevelItem(i);
        if (!Dados<Professor>(item) && item->childCount() == 0)
            delete item;
    }
}

// Only classes active in the current period are listed, in the order of the table, without
// sorting.
void CDlgAtribuicoes::PreencheTurmas() {
    if (!m_pTabHora)
        return;
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    for (const auto& t : m_pTabHora->GetTurmas()) {
        if (!t->IsActiveInEpoca(epoca))
            continue;
        auto* item = new QTreeWidgetItem(m_pTurmas, {t->GetSigla()});
        m_pTurmas->SetItemImage(item, 0);
        SetDados(item, t.get());
        m_pTurmas->EnableItem(item, !IsTurmaOcupada(t->GetSigla()));
    }
}

// A root without children can be taken for a teacher because PreencheDocentes has removed the
// empty groups.
std::vector<QTreeWidgetItem*> CDlgAtribuicoes::ItensDocentes() const {
    std::vector<QTreeWidgetItem*> itens;
    for (int i = 0; i < m_pDocentes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* raiz = m_pDocentes->topLevelItem(i);
        if (raiz->childCount() == 0)
            itens.push_back(raiz);
        for (int j = 0; j < raiz->childCount(); ++j)
            itens.push_back(raiz->child(j));
    }
    return itens;
}

// Finds the class by the item's text and goes through all teacher items, changing those who teach
// it. If a teacher has classes A and B, both checked, unchecking A leaves him checked because B
// still counts; unchecking B as well then clears him.
void CDlgAtribuicoes::TurmaAlterada(QTreeWidgetItem* item, int estado) {
    const TurmaHorario* turma = m_pTabHora ? m_pTabHora->GetTurmaHorario(item->text(0)) : nullptr;
    if (!turma)
        return;
    const bool marcada = estado > 0;
    // The teacher items are set without reports; their groups show the mix.
    const QSignalBlocker bloqueio(m_pDocentes);
    for (QTreeWidgetItem* docente : ItensDocentes()) {
        const Professor* registo = Dados<Professor>(docente);
        const ProfessorHorario* professor =
            registo && m_pTabHora ? m_pTabHora->GetProfessorHorario(registo->GetNumero()) : nullptr;
        if (!professor || !professor->HasTurma(turma))
            continue;
        if (!marcada) {
            // Kept while another class he teaches is checked, partly checked or held.
            bool outra = false;
            for (int i = 0; i < m_pTurmas->topLevelItemCount() && !outra; ++i) {
                const QTreeWidgetItem* t = m_pTurmas->topLevelItem(i);
                outra = t != item && m_pTurmas->GetCheckState(t) != 0 && professor->HasTurmaNome(t->text(0));
            }
            if (outra)
                continue;
        }
        // With the tree's signals blocked, DocenteAlterado does not run for these changes, so the
        // group above is brought up to date here. A teacher without a group has no parent to
        // update.
        m_pDocentes->SetStateImage(docente, marcada ? 1 : 0);
        if (docente->parent())
            m_pDocentes->UpdateParentStates(docente, marcada ? 1 : 0);
    }
}

// Acts only when a group is unchecked, clearing its checked teachers. A report about a teacher
// ends at the first test, as he has no children.
void CDlgAtribuicoes::DocenteAlterado(QTreeWidgetItem* item, int estado) {
    if (estado != 0 || item->childCount() == 0)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        if (m_pDocentes->GetCheckState(item->child(i)) > 0)
            m_pDocentes->SetStateImage(item->child(i), 0);
}

void CDlgAtribuicoes::accept() {
    // Emptied first so that a repeated call does not add the same entries twice. The pointers
    // collected below belong to the table and are valid only while it keeps those records.
    m_Turmas.clear();
    m_Professores.clear();
    for (int i = 0; i < m_pTurmas->topLevelItemCount(); ++i)
        if (Marcado(m_pTurmas, m_pTurmas->topLevelItem(i)))
            m_Turmas.push_back(Dados<Turma>(m_pTurmas->topLevelItem(i)));
    for (QTreeWidgetItem* docente : ItensDocentes())
        if (Marcado(m_pDocentes, docente))
            m_Professores.push_back(Dados<Professor>(docente));
    QDialog::accept();
}
