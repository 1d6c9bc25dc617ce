/*
 * Extends QTreeWidget with a picture index per item, child lookup by text and sorting of children.
 * The index is kept in the item's own data and the icon is derived from it, so a new image list
 * can refresh each item from its stored index. Sorting takes the children out and puts the same
 * item objects back in order, so pointers to them stay valid.
 */
#include "controls/TreeCtrlEx.h"

#include "controls/ColadorPt.h"

#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int kImagemRole = Qt::UserRole + 100;
}

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CTreeCtrlEx::SetImageList(const std::vector<QPixmap>& imagens) {
    m_Imagens = imagens;
    // Items already there follow the new pictures.
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        SetItemImage(*it, GetItemImage(*it));
}

void CTreeCtrlEx::SetItemImage(QTreeWidgetItem* item, int imagem) {
    if (!item)
        return;
    // The index is stored even when it is out of range, so the icon can appear once a longer image
    // list is set.
    item->setData(0, kImagemRole, imagem);
    const bool existe = imagem >= 0 && imagem < static_cast<int>(m_Imagens.size());
    item->setIcon(0, existe ? QIcon(m_Imagens[static_cast<size_t>(imagem)]) : QIcon());
}

int CTreeCtrlEx::GetItemImage(const QTreeWidgetItem* item) const {
    const QVariant v = item ? item->data(0, kImagemRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

QTreeWidgetItem* CTreeCtrlEx::FindItemByText(QTreeWidgetItem* parent, const QString& texto) const {
    const int n = parent ? parent->childCount() : topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* filho = parent ? parent->child(i) : topLevelItem(i);
        if (filho->text(0) == texto)
            return filho;
    }
    return nullptr;
}

void CTreeCtrlEx::SortChildren(QTreeWidgetItem* parent) {
    QList<QTreeWidgetItem*> filhos = parent ? parent->takeChildren() : [this] {
        QList<QTreeWidgetItem*> l;
        while (topLevelItemCount() > 0)
            l << takeTopLevelItem(0);
        return l;
    }();
    // Taking items out collapses them; their open state is kept and given back.
    std::vector<bool> abertos;
    for (QTreeWidgetItem* f : filhos)
        abertos.push_back(f->isExpanded());
    std::vector<int> ordem(static_cast<size_t>(filhos.size()));
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = static_cast<int>(i);
    // Positions are sorted instead of the items themselves: children C, A, B give ordem 1, 2, 0.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](int a, int b) { return CColadorPt::Antes(filhos[a]->text(0), filhos[b]->text(0)); });
    QList<QTreeWidgetItem*> ordenados;
    for (int i : ordem)
        ordenados << filhos[i];
    if (parent)
        parent->addChildren(ordenados);
    else
        addTopLevelItems(ordenados);
    for (int i : ordem)
        filhos[i]->setExpanded(abertos[static_cast<size_t>(i)]);
}

void CTreeCtrlEx::mousePressEvent(QMouseEvent* event) {
    // A right press never reaches the base class; on empty space the current item stays as it was.
    if (event->button() == Qt::RightButton) {
        if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
            setCurrentItem(item);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}
