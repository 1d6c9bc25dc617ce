/*
 * Shows a tree over its own item model and adds a rubber band selection to Qt's. A press on a
 * label or left of it goes to QTreeView; a press on empty space starts a band, which later moves,
 * the release or Esc handle until TerminaBanda resets its state. Range, band and collected
 * selection all rest on Visiveis, so they see only items whose ancestors are open. Each item
 * stores its picture number beside its icon, which lets pictures be swapped or looked up again.
 */
#include "controls/MultiTree.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QStandardItemModel>

CMultiTree::CMultiTree(QWidget* parent) : QTreeView(parent), m_pModelo(new QStandardItemModel(this)) {
    setModel(m_pModelo);
    header()->hide();
    // Agrees with m_bMultipla starting as true; SetMultipleSelection changes the two together.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeView::collapsed, this, &CMultiTree::OnCollapsed);
    connect(this, &QTreeView::expanded, this, &CMultiTree::OnExpanded);
}

// The model destroys its items here, so pointers obtained from InsereItem or ProcuraRaiz must not
// be used afterwards.
void CMultiTree::Limpa() {
    m_pModelo->clear();
}

// The model owns the returned item once it is appended.
QStandardItem* CMultiTree::InsereItem(QStandardItem* pai, const QString& texto, int imagem, qlonglong dados) {
    auto* item = new QStandardItem(texto);
    item->setEditable(false);
    item->setData(dados, DadosRole);
    SetImagem(item, imagem);
    (pai ? pai : m_pModelo->invisibleRootItem())->appendRow(item);
    return item;
}

// Looks at root items only, and with duplicate texts the first row wins.
QStandardItem* CMultiTree::ProcuraRaiz(const QString& texto) const {
    QStandardItem* raiz = m_pModelo->invisibleRootItem();
    for (int i = 0; i < raiz->rowCount(); ++i)
        if (raiz->child(i)->text() == texto)
            return raiz->child(i);
    return nullptr;
}

void CMultiTree::OrdenaFilhos(QStandardItem* pai) {
    (pai ? pai : m_pModelo->invisibleRootItem())->sortChildren(0);
}

void CMultiTree::SetImagens(const std::vector<QPixmap>& imagens) {
    m_Imagens = imagens;
    // Items inserted before the list get their picture now.
    std::function<void(QStandardItem*)> refaz = [&](QStandardItem* pai) {
        for (int i = 0; i < pai->rowCount(); ++i) {
            // Setting the same number again makes SetImagem look the icon up in the new list; a
            // number outside that list leaves the item without an icon.
            SetImagem(pai->child(i), GetImagem(pai->child(i)));
            refaz(pai->child(i));
        }
    };
    refaz(m_pModelo->invisibleRootItem());
}

void CMultiTree::SetImagem(QStandardItem* item, int imagem) {
    // The number is stored even when no picture has it, so number 5 with 3 pictures shows none now
    // but gets its icon once a longer list is set.
    item->setData(imagem, ImagemRole);
    if (imagem >= 0 && imagem < static_cast<int>(m_Imagens.size()))
        item->setIcon(QIcon(m_Imagens[static_cast<size_t>(imagem)]));
    else
        item->setIcon(QIcon());
}

int CMultiTree::GetImagem(const QStandardItem* item) const {
    const QVariant v = item->data(ImagemRole);
    // An unset role must not read as 0, which is the picture of a closed group.
    return v.isValid() ? v.toInt() : -1;
}

QStandardItem* CMultiTree::Item(const QModelIndex& index) const {
    return m_pModelo->itemFromIndex(index);
}

bool CMultiTree::SetMultipleSelection(bool multipla) {
    const bool anterior = m_bMultipla;
    m_bMultipla = multipla;
    setSelectionMode(multipla ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (!multipla) {
        const QModelIndex caret = currentIndex();
        // Read before the selection is cleared; a caret that was not selected must not become
        // selected by the switch.
        const bool caretSelected = caret.isValid() && selectionModel()->isSelected(caret);
        selectionModel()->clearSelection();
        if (caretSelected)
            selectionModel()->select(caret, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return anterior;
}

// Starts at the first root item and follows indexBelow, which steps over the children of collapsed
// items but includes rows scrolled out of view. An empty model gives an invalid first index and so
// an empty list.
QList<QModelIndex> CMultiTree::Visiveis() const {
    QList<QModelIndex> lista;
    for (QModelIndex i = m_pModelo->index(0, 0); i.isValid(); i = indexBelow(i))
        lista << i;
    return lista;
}

QList<QModelIndex> CMultiTree::CollectSelected() const {
    QList<QModelIndex> lista;
    for (const QModelIndex& i : Visiveis())
        if (selectionModel()->isSelected(i))
            lista << i;
    return lista;
}

// A collapsed group's children are not visible, so CollectSelected does not also return them and
// no item comes twice. A selected collapsed group with 3 children yields those 3, direct children
// only; a group without children counts as a leaf.
QList<QStandardItem*> CMultiTree::ItensEscolhidos() const {
    QList<QStandardItem*> itens;
    for (const QModelIndex& i : CollectSelected()) {
        QStandardItem* item = Item(i);
        if (!item->hasChildren())
            itens << item;
        else if (!isExpanded(i))
            for (int c = 0; c < item->rowCount(); ++c)
                itens << item->child(c);
    }
    return itens;
}

void CMultiTree::SelectRange(const QModelIndex& primeiro, const QModelIndex& ultimo, bool limpa) {
    const QList<QModelIndex> visiveis = Visiveis();
    qsizetype a = visiveis.indexOf(primeiro), b = visiveis.indexOf(ultimo);
    // When either end is hidden in a collapsed branch or invalid, the selection stays as it was,
    // even with 'limpa'.
    if (a < 0 || b < 0)
        return;
    // The ends may come in either order: positions 5 and 2 select 2 to 5.
    if (a > b)
        std::swap(a, b);
    for (qsizetype i = 0; i < visiveis.size(); ++i) {
        const bool dentro = i >= a && i <= b;
        if (dentro)
            selectionModel()->select(visiveis[i], QItemSelectionModel::Select | QItemSelectionModel::Rows);
        else if (limpa)
            selectionModel()->select(visiveis[i], QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

QRect CMultiTree::RectEtiqueta(const QModelIndex& index) const {
    QRect r = visualRect(index);
    // Icon width, a gap of 6, the text and 6 more: with 16-pixel icons a 50-pixel text gives 78.
    // The icon's room is counted even for an item without a picture.
    const int largura = iconSize().width() + 6 + fontMetrics().horizontalAdvance(index.data().toString()) + 6;
    r.setWidth(std::min(r.width(), largura));
    return r;
}

bool CMultiTree::NaEtiqueta(const QModelIndex& index, const QPoint& pos) const {
    return index.isValid() && RectEtiqueta(index).contains(pos);
}

void CMultiTree::OnCollapsed(const QModelIndex& index) {
    if (!m_bMultipla)
        return;
    bool caret = false;
    DeselectBranch(index, &caret);
    // The caret would otherwise stay on a row that is now hidden; NoUpdate drops it without
    // touching the selection.
    if (caret && !selectionModel()->isSelected(index))
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // Only the open picture is swapped, so a group with a picture other than 0 or 1 keeps it.
    if (m_bTrocaImagens && GetImagem(Item(index)) == 1)
        SetImagem(Item(index), 0);
}

void CMultiTree::OnExpanded(const QModelIndex& index) {
    if (m_bTrocaImagens && GetImagem(Item(index)) == 0)
        SetImagem(Item(index), 1);
}

// Goes down through closed subgroups too. 'caret' is only ever set to true, so the caller must
// initialise it to false.
void CMultiTree::DeselectBranch(const QModelIndex& index, bool* caret) {
    for (int r = 0; r < m_pModelo->rowCount(index); ++r) {
        const QModelIndex filho = m_pModelo->index(r, 0, index);
        if (selectionModel()->isSelected(filho))
            selectionModel()->select(filho, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        if (filho == currentIndex())
            *caret = true;
        DeselectBranch(filho, caret);
    }
}

void CMultiTree::mousePressEvent(QMouseEvent* event) {
    if (!m_bMultipla) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // The expand buttons and the labels are the tree's own; the space right of a label, and
    // below the last item, start a rubber band.
    if (index.isValid() && (NaEtiqueta(index, pos) || pos.x() < visualRect(index).left())) {
        QTreeView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_bEmBanda = true;
    m_bBandaVisivel = false;
    // Taken once at the press, so letting go of Ctrl or Shift during the drag does not change what
    // the band does.
    m_Modificadores = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // Kept in content coordinates so that the corner follows the content: a press at y 30 with the
    // view scrolled by 100 is stored as 130, and shows at 10 once scrolled by 120.
    m_Origem = pos + QPoint(horizontalOffset(), verticalOffset());
    m_Antes.clear();
    if (m_Modificadores)
        for (const QModelIndex& i : CollectSelected())
            m_Antes << QPersistentModelIndex(i);
}

void CMultiTree::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bEmBanda) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QPoint origem = m_Origem - QPoint(horizontalOffset(), verticalOffset());
    if (!m_bBandaVisivel) {
        // Up to this distance the press still counts as a click, which the release handles.
        if ((pos - origem).manhattanLength() <= QApplication::startDragDistance())
            return;
        if (!m_Modificadores)
            selectionModel()->clearSelection();
        if (!m_pBanda)
            m_pBanda = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_bBandaVisivel = true;
    }
    // Beyond the edges the tree scrolls one line.
    if (pos.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (pos.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The corner is worked out again because the scrolling above may have moved it; normalized()
    // allows drags up or to the left.
    const QRect banda = QRect(m_Origem - QPoint(horizontalOffset(), verticalOffset()), pos).normalized();
    m_pBanda->setGeometry(banda);
    m_pBanda->show();
    AplicaBanda(banda);
}

// Each move decides every visible item afresh from m_Antes, so an item the band no longer touches
// returns to its state before the press. A touched item becomes selected, except that with Ctrl
// one selected before is deselected; Ctrl is tested first, so it also prevails over Shift.
void CMultiTree::AplicaBanda(const QRect& banda) {
    for (const QModelIndex& i : Visiveis()) {
        const bool antes = m_Antes.contains(QPersistentModelIndex(i));
        const bool selected = selectionModel()->isSelected(i);
        bool quer = selected;
        if (banda.intersects(RectEtiqueta(i))) {
            if (!antes)
                quer = true;
            else if (m_Modificadores & Qt::ControlModifier)
                quer = false;
            else
                quer = true;
        } else {
            quer = antes;
        }
        if (quer != selected)
            selectionModel()->select(i, (quer ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                            QItemSelectionModel::Rows);
    }
}

void CMultiTree::TerminaBanda() {
    m_bEmBanda = false;
    m_bBandaVisivel = false;
    // A press that never became a drag may have created no band.
    if (m_pBanda)
        m_pBanda->hide();
    m_Antes.clear();
}

void CMultiTree::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_bEmBanda) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    // A click on empty space with no modifier clears the selection.
    if (!m_bBandaVisivel && !m_Modificadores)
        selectionModel()->clearSelection();
    // Comes last because it resets m_bBandaVisivel, which tells a click from a drag above.
    TerminaBanda();
}

void CMultiTree::keyPressEvent(QKeyEvent* event) {
    // Works from the press on, even before the band shows; the moves and release that follow then
    // go to QTreeView.
    if (m_bEmBanda && event->key() == Qt::Key_Escape) {
        selectionModel()->clearSelection();
        TerminaBanda();
        return;
    }
    QTreeView::keyPressEvent(event);
}
