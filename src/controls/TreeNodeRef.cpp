/*
 * Inserts and finds tree items through small copied handles, each result serving as the parent for
 * the next call; without a tree, both operations return an empty handle.
 */
#include "controls/TreeNodeRef.h"

#include "controls/TreeCtrlEx.h"

TreeNodeRef TreeNodeRef::InsertChild(const QString& texto, int imagem, QTreeWidgetItem* depois) const {
    if (!m_pTree)
        return {};
    auto* novo = new QTreeWidgetItem(QStringList{texto});
    const int n = m_pItem ? m_pItem->childCount() : m_pTree->topLevelItemCount();
    int pos = n;
    if (depois) {
        const int i = m_pItem ? m_pItem->indexOfChild(depois) : m_pTree->indexOfTopLevelItem(depois);
        // When depois is not a direct child of this parent, the new item goes last.
        if (i >= 0)
            pos = i + 1;
    }
    if (m_pItem)
        m_pItem->insertChild(pos, novo);
    else
        m_pTree->insertTopLevelItem(pos, novo);
    if (imagem != -1)
        m_pTree->SetItemImage(novo, imagem);
    return {m_pTree, novo};
}

TreeNodeRef TreeNodeRef::FindChild(const QString& texto) const {
    if (!m_pTree)
        return {};
    QTreeWidgetItem* filho = m_pTree->FindItemByText(m_pItem, texto);
    // A miss returns a handle without a tree, so inserting through it does nothing.
    return filho ? TreeNodeRef(m_pTree, filho) : TreeNodeRef();
}

TreeNodeRef TreeNodeRef::FindOrInsertChild(const QString& texto, int imagem) const {
    const TreeNodeRef achado = FindChild(texto);
    return achado.IsNull() ? InsertChild(texto, imagem) : achado;
}
