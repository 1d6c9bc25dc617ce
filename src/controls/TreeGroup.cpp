/*
 * Keeps a group of items beside the tree's own selection and paints it through a delegate. A left
 * press records the modifier keys and changes the current item; the handler of currentItemChanged
 * reads those flags and updates the group. The group holds bare item pointers, so it listens to
 * the model's removal and reset signals to drop them before the items go.
 */
#include "controls/TreeGroup.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

// Paints the group's items selected and every other item plain, while the group has items.
class CTreeGroup::Delegado : public QStyledItemDelegate {
public:
    explicit Delegado(CTreeGroup* tree) : QStyledItemDelegate(tree), m_pTree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_pTree->m_Grupo.isEmpty())
            return;
        if (m_pTree->IsInGroup(m_pTree->itemFromIndex(index)))
            option->state |= QStyle::State_Selected | QStyle::State_Active;
        else
            option->state &= ~QStyle::State_Selected;
    }

private:
    CTreeGroup* m_pTree;
};

CTreeGroup::CTreeGroup(QWidget* parent) : CTreeCtrlEx(parent) {
    // The view does not own its delegate; the tree deletes it as its parent object.
    setItemDelegate(new Delegado(this));
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* novo, QTreeWidgetItem*) { OnCurrentChanged(novo); });
    connect(this, &QTreeWidget::itemExpanded, this, &CTreeGroup::OnExpandido);
    connect(this, &QTreeWidget::itemCollapsed, this, &CTreeGroup::OnExpandido);
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &CTreeGroup::EsqueceRamo);
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_Grupo.clear();
        m_pUltimo = nullptr;
    });
}

CTreeGroup::~CTreeGroup() {
    // The base tree empties its model after this part is gone: nothing may reach the group then.
    blockSignals(true);
    model()->disconnect(this);
}

bool CTreeGroup::IsInGroup(const QTreeWidgetItem* item) const {
    return item && m_Grupo.contains(const_cast<QTreeWidgetItem*>(item));
}

void CTreeGroup::Alterna(QTreeWidgetItem* item) {
    // removeOne tells whether the item was there. An item added again goes to the end, and so
    // becomes the starting point of the next range.
    if (!m_Grupo.removeOne(item))
        m_Grupo.append(item);
}

bool CTreeGroup::NoItem(const QPoint& p, QTreeWidgetItem** item) const {
    // The item's picture and label, not the expand button left of them.
    QTreeWidgetItem* i = itemAt(p);
    if (!i || p.x() < visualItemRect(i).left())
        return false;
    *item = i;
    return true;
}

void CTreeGroup::mousePressEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = nullptr;
    if (event->button() != Qt::LeftButton || !NoItem(event->position().toPoint(), &item)) {
        CTreeCtrlEx::mousePressEvent(event);
        return;
    }
    m_bCtrl = event->modifiers().testFlag(Qt::ControlModifier);
    m_bShift = event->modifiers().testFlag(Qt::ShiftModifier);
    // Shift is not looked at in this branch, so Shift+Ctrl on the current item toggles it just as
    // Ctrl does.
    if (item == currentItem()) {
        // No change of the current item follows: the click acts here.
        if (m_bCtrl)
            Alterna(item);
        else
            m_Grupo = {item};
        m_pUltimo = item;
        m_bCtrl = false;
        viewport()->update();
    } else {
        setCurrentItem(item);
    }
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void CTreeGroup::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = nullptr;
    if (event->button() != Qt::LeftButton || !NoItem(event->position().toPoint(), &item)) {
        CTreeCtrlEx::mouseDoubleClickEvent(event);
        return;
    }
    if (item->childCount() > 0) {
        m_Grupo = {item};
        viewport()->update();
    }
    event->accept();
}

void CTreeGroup::OnCurrentChanged(QTreeWidgetItem* novo) {
    if (!novo)
        return;
    if (m_bShift && m_bCtrl) {
        AcrescentaIntervalo(novo);
    } else if (m_bCtrl) {
        // Just the direct relatives are dropped; a grandparent or grandchild already in the group
        // stays.
        for (int i = 0; i < novo->childCount(); ++i)
            m_Grupo.removeOne(novo->child(i));
        if (novo->parent())
            m_Grupo.removeOne(novo->parent());
        Alterna(novo);
    } else {
        m_Grupo = {novo};
    }
    m_pUltimo = novo;
    // Cleared so that a later keyboard move, which sets no flags, acts as a plain click. m_bShift
    // may stay set because it counts only together with m_bCtrl.
    m_bCtrl = false;
    viewport()->update();
}

void CTreeGroup::AcrescentaIntervalo(QTreeWidgetItem* n) {
    if (m_Grupo.isEmpty()) {
        m_Grupo = {n};
        return;
    }
    QTreeWidgetItem* l = m_Grupo.last();
    if (l->parent() != n->parent() || l->treeWidget() != this)
        return;
    QTreeWidgetItem* pai = l->parent();
    auto irmao = [&](int i) { return pai ? pai->child(i) : topLevelItem(i); };
    const int il = pai ? pai->indexOfChild(l) : indexOfTopLevelItem(l);
    const int in = pai ? pai->indexOfChild(n) : indexOfTopLevelItem(n);
    if (il < 0 || in < 0 || il == in)
        return;
    // From the sibling next to L towards N, N included.
    const int passo = in < il ? -1 : 1;
    // With L at 1 and N at 4 the loop visits 2, 3, 4; with L at 3 and N at 0 it visits 2, 1, 0.
    // Entries are added in walking order, so a newly added N ends up last and the next range
    // starts from it.
    for (int i = il + passo; i != in + passo; i += passo)
        if (!m_Grupo.contains(irmao(i)))
            m_Grupo.append(irmao(i));
}

void CTreeGroup::OnExpandido(QTreeWidgetItem* item) {
    if (item == m_pUltimo)
        m_Grupo = {item};
    else
        m_Grupo.clear();
    m_bCtrl = false;
    viewport()->update();
}

// Runs before the rows go, while itemFromIndex can still resolve them. The signal names just the
// top rows of what is removed, so descendants are found by walking up each entry's parents.
// SortChildren takes items out too, so sorting drops those branches from the group.
void CTreeGroup::EsqueceRamo(const QModelIndex& pai, int primeira, int ultima) {
    for (int r = primeira; r <= ultima; ++r) {
        QTreeWidgetItem* raiz = itemFromIndex(model()->index(r, 0, pai));
        m_Grupo.removeIf([raiz](QTreeWidgetItem* i) {
            for (QTreeWidgetItem* a = i; a; a = a->parent())
                if (a == raiz)
                    return true;
            return false;
        });
        for (QTreeWidgetItem* a = m_pUltimo; a; a = a->parent())
            if (a == raiz) {
                m_pUltimo = nullptr;
                break;
            }
    }
}
