/*
 * Keeps three-state check boxes in step up and down a tree. A click on a box or Space goes through
 * ToggleCheck to ApplyCheck, which sets the branch from the leaves up and then recomputes the
 * ancestors. Both steps write through Muda, which notes the earlier state of each item.
 * m_nProfundidade counts the nested calls, and Relata emits the differences only when the
 * outermost one ends.
 */
#include "controls/TriStateTreeCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kNaoMarcavelRole = Qt::UserRole + 101;

Qt::CheckState ParaQt(int estado) {
    return estado == 1 ? Qt::Checked : estado == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

} // namespace

// Draws a non-checkable item greyed on the button-face colour, its box (when it has one) too.
class CTriStateTreeCtrl::Delegado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(kNaoMarcavelRole).toBool()) {
            option->state &= ~QStyle::State_Enabled;
            option->backgroundBrush = option->palette.brush(QPalette::Button);
        }
    }
};

CTriStateTreeCtrl::CTriStateTreeCtrl(QWidget* parent) : CTreeCtrlEx(parent) {
    setItemDelegate(new Delegado(this));
}

void CTriStateTreeCtrl::SetCheckBoxes(bool on) {
    m_bCaixas = on;
    if (on)
        return;
    // Switching the boxes on again brings none back; an item gets its box from a new SetCheckable
    // or SetStateImage.
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        (*it)->setData(0, Qt::CheckStateRole, QVariant());
}

void CTriStateTreeCtrl::SetCheckable(QTreeWidgetItem* item, bool checkable) {
    if (!item)
        return;
    // Stored negated, so that an item never passed to this method reads as checkable.
    item->setData(0, kNaoMarcavelRole, !checkable);
    if (!m_bCaixas)
        return;
    item->setData(0, Qt::CheckStateRole, checkable ? QVariant(Qt::Unchecked) : QVariant());
}

bool CTriStateTreeCtrl::IsCheckable(const QTreeWidgetItem* item) const {
    return item && !item->data(0, kNaoMarcavelRole).toBool();
}

void CTriStateTreeCtrl::SetStateImage(QTreeWidgetItem* item, int estado) {
    if (!m_bCaixas || !item || estado < 0 || estado > 2)
        return;
    item->setData(0, Qt::CheckStateRole, ParaQt(estado));
}

int CTriStateTreeCtrl::GetCheckState(const QTreeWidgetItem* item) const {
    const QVariant v = item ? item->data(0, Qt::CheckStateRole) : QVariant();
    if (!v.isValid())
        return -1;
    switch (v.value<Qt::CheckState>()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CTriStateTreeCtrl::Muda(QTreeWidgetItem* item, int estado) {
    const int antes = GetCheckState(item);
    auto it =
        std::find_if(m_Mudados.begin(), m_Mudados.end(), [item](const auto& m) { return m.first == item; });
    // Just the first change in a run records the old state: an item going 0, 1, 2 is reported
    // once, as 2, and one going 0, 1, 0 not at all.
    if (it == m_Mudados.end())
        m_Mudados.emplace_back(item, antes);
    SetStateImage(item, estado);
}

void CTriStateTreeCtrl::Relata() {
    if (m_nProfundidade > 0)
        return;
    // The owner may change the tree while it is told; it is told from a copy.
    const auto mudados = std::move(m_Mudados);
    m_Mudados.clear();
    for (const auto& [item, antes] : mudados) {
        const int agora = GetCheckState(item);
        if (agora != antes)
            emit MarcaAlterada(item, agora);
    }
}

void CTriStateTreeCtrl::ToggleCheck(QTreeWidgetItem* item) {
    if (!m_bCaixas || !item || !IsCheckable(item))
        return;
    ApplyCheck(item, GetCheckState(item) == 0 ? 1 : 0);
}

void CTriStateTreeCtrl::ApplyCheck(QTreeWidgetItem* item, int estado) {
    // This extra level keeps the two calls below from reporting on their own, so one click gives
    // one combined report.
    ++m_nProfundidade;
    SetSubtreeState(item, estado);
    UpdateParentStates(item, estado);
    --m_nProfundidade;
    Relata();
}

bool CTriStateTreeCtrl::SetSubtreeState(QTreeWidgetItem* item, int estado) {
    if (!m_bCaixas || !item)
        return false;
    ++m_nProfundidade;
    bool filhosMarcaveis = true;
    // The recursive call stands first in the && so that it runs for each child, even after an
    // earlier one returned false.
    for (int i = 0; i < item->childCount(); ++i)
        filhosMarcaveis = SetSubtreeState(item->child(i), estado) && filhosMarcaveis;
    const bool marcavel = IsCheckable(item);
    // With estado 1, a non-checkable leaf returns false and the item above it gets 2; with estado
    // 0 the item gets 0 in either case. The false travels up, so the checkable items further up
    // the branch get 2 as well.
    if (marcavel)
        Muda(item, estado == 0 ? 0 : filhosMarcaveis ? 1 : 2);
    --m_nProfundidade;
    Relata();
    return marcavel && filhosMarcaveis;
}

void CTriStateTreeCtrl::UpdateParentStates(QTreeWidgetItem* item, int estado) {
    if (!m_bCaixas || !item)
        return;
    ++m_nProfundidade;
    // Going upwards matters, because each parent reads the state just given to the child below it.
    // With estado 1, children 1 and 1 give 1, while 1 and 2 give 2; a child without a box reads -1
    // and also gives 2.
    for (QTreeWidgetItem* pai = item->parent(); pai; pai = pai->parent()) {
        bool todos = true;
        for (int i = 0; i < pai->childCount() && todos; ++i)
            todos = GetCheckState(pai->child(i)) == estado;
        Muda(pai, todos ? estado : 2);
    }
    --m_nProfundidade;
    Relata();
}

QRect CTriStateTreeCtrl::CheckBoxRect(const QTreeWidgetItem* item) const {
    if (!item || GetCheckState(item) < 0)
        return {};
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(index);
    // Styles lay out a check box only when this flag is set.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}

void CTriStateTreeCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        if (QTreeWidgetItem* item = itemAt(p)) {
            if (CheckBoxRect(item).contains(p)) {
                ToggleCheck(item);
                event->accept();
                return;
            }
            // The expand button (left of the item's rectangle) still opens and closes it.
            if (!IsCheckable(item) && p.x() >= visualItemRect(item).left()) {
                event->accept();
                return;
            }
        }
    }
    CTreeCtrlEx::mousePressEvent(event);
}

void CTriStateTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (QTreeWidgetItem* item = itemAt(p)) {
        // The first press of the double click has already toggled the box; swallowing this event
        // keeps the branch from opening as well.
        if (CheckBoxRect(item).contains(p) || !IsCheckable(item)) {
            event->accept();
            return;
        }
    }
    CTreeCtrlEx::mouseDoubleClickEvent(event);
}

void CTriStateTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // The base view would hand Space to the delegate, which flips that one box alone; ToggleCheck
    // also updates the descendants and ancestors.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentItem()) {
        ToggleCheck(currentItem());
        event->accept();
        return;
    }
    CTreeCtrlEx::keyPressEvent(event);
}
