#pragma once

#include "controls/TreeCtrlEx.h"

// A tree with three-state check boxes: 0 unchecked, 1 checked, 2 partly checked. A click on an
// item's box, or Space on the current item, makes an unchecked item checked and a checked or
// partly checked one unchecked, gives every checkable descendant that state (a branch that holds
// a non-checkable item ends partly checked) and recomputes each ancestor: the state common to
// all its children, or partly checked when they differ. MarcaAlterada reports each item whose
// state such a change altered, once, after the whole change.
//
// A non-checkable item (EnableItem(false)) is drawn grey, ignores clicks and has no box, so it
// reads -1, until its owner gives it a state with SetStateImage; the box is then drawn greyed.
// With the boxes switched off no item shows a box, reads other than -1 or changes.
class CTriStateTreeCtrl : public CTreeCtrlEx {
    Q_OBJECT
public:
    explicit CTriStateTreeCtrl(QWidget* parent = nullptr);

    // The boxes switch, on at construction; switching it off removes every box.
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_bCaixas; }

    // Whether the item can be checked; a checkable item starts unchecked, a non-checkable one
    // without a box. Its children and parents are not changed.
    void SetCheckable(QTreeWidgetItem* item, bool checkable);
    void EnableItem(QTreeWidgetItem* item, bool enabled) { SetCheckable(item, enabled); }
    bool IsCheckable(const QTreeWidgetItem* item) const;
    // Sets the state (0, 1 or 2) with no report; nothing with the boxes off.
    void SetStateImage(QTreeWidgetItem* item, int estado);
    // 0, 1, 2, or -1 for an item without a box.
    int GetCheckState(const QTreeWidgetItem* item) const;

    // What a click on the item's box does; nothing on a non-checkable item.
    void ToggleCheck(QTreeWidgetItem* item);
    // The branch takes the state, then the ancestors are recomputed; the changes are reported.
    void ApplyCheck(QTreeWidgetItem* item, int estado);
    // Sets the state on every checkable item of the branch: a checked item whose branch holds a
    // non-checkable item becomes partly checked. True when the whole branch is checkable.
    bool SetSubtreeState(QTreeWidgetItem* item, int estado);
    // Each ancestor, from the parent up, takes the state when every one of its children has
    // exactly that state, else partly checked. Used by owners that load states from their data.
    void UpdateParentStates(QTreeWidgetItem* item, int estado);

    // The box of the item, in viewport coordinates; empty when it has none.
    QRect CheckBoxRect(const QTreeWidgetItem* item) const;

signals:
    void MarcaAlterada(QTreeWidgetItem* item, int estado);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Delegado;

    // Sets the state and remembers the item's previous one for the report.
    void Muda(QTreeWidgetItem* item, int estado);
    void Relata();

    bool m_bCaixas = true;
    // The items changed by the change in progress, with the state each had before it.
    std::vector<std::pair<QTreeWidgetItem*, int>> m_Mudados;
    int m_nProfundidade = 0;
};
