#pragma once

#include <QString>

class CTreeCtrlEx;
class QTreeWidgetItem;

// One item of a tree and the tree that holds it, copied by value. An empty item stands for the
// tree's top level, so children of the root are inserted and found the same way.
class TreeNodeRef {
public:
    TreeNodeRef() = default;
    TreeNodeRef(CTreeCtrlEx* tree, QTreeWidgetItem* item) : m_pTree(tree), m_pItem(item) {}

    CTreeCtrlEx* Tree() const { return m_pTree; }
    QTreeWidgetItem* Item() const { return m_pItem; }
    bool IsNull() const { return m_pItem == nullptr; }

    // A new child with the text and, unless the image is -1, that picture; inserted after the
    // given child, or last when there is none.
    TreeNodeRef InsertChild(const QString& texto, int imagem = -1, QTreeWidgetItem* depois = nullptr) const;
    // The first direct child whose text equals the text exactly; empty when none.
    TreeNodeRef FindChild(const QString& texto) const;
    TreeNodeRef FindOrInsertChild(const QString& texto, int imagem = -1) const;

private:
    CTreeCtrlEx* m_pTree = nullptr;
    QTreeWidgetItem* m_pItem = nullptr;
};
