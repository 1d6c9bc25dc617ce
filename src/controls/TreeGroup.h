#pragma once

#include "controls/TreeCtrlEx.h"

#include <QList>

// A tree in which the user builds a group of items, painted in the selection colours:
// - a click makes the group the clicked item alone;
// - Ctrl+click drops the item's direct children and its parent from the group, then adds the
//   item, or removes it when it was there;
// - Shift+Ctrl+click on a sibling of the group's last entry adds it and the siblings between;
//   on another item nothing changes (with an empty group it starts the group);
// - a double click on an item with children makes the group that item alone, without opening it;
// - opening or closing an item empties the group, unless it is the current item, which then
//   becomes the group alone.
// Keyboard moves act as plain clicks. An item removed from the tree leaves the group.
class CTreeGroup : public CTreeCtrlEx {
    Q_OBJECT
public:
    explicit CTreeGroup(QWidget* parent = nullptr);
    ~CTreeGroup() override;

    int GetSelectedCount() const { return static_cast<int>(m_Grupo.size()); }
    // The first n items of the group, in the order they were added.
    QList<QTreeWidgetItem*> GetSelectedItems(int n) const { return m_Grupo.mid(0, n); }
    // Appends the whole group, in the order it was added, to the list.
    void CopySelection(QList<QTreeWidgetItem*>& lista) const { lista += m_Grupo; }
    bool IsInGroup(const QTreeWidgetItem* item) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Delegado;

    void OnCurrentChanged(QTreeWidgetItem* novo);
    void OnExpandido(QTreeWidgetItem* item);
    void AcrescentaIntervalo(QTreeWidgetItem* n);
    void Alterna(QTreeWidgetItem* item);
    void EsqueceRamo(const QModelIndex& pai, int primeira, int ultima);
    bool NoItem(const QPoint& p, QTreeWidgetItem** item) const;

    QList<QTreeWidgetItem*> m_Grupo;
    QTreeWidgetItem* m_pUltimo = nullptr;
    bool m_bCtrl = false;
    bool m_bShift = false;
};
