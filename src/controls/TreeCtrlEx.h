#pragma once

#include <QPixmap>
#include <QTreeWidget>

#include <vector>

// The base tree of the dialogs and forms: a right click makes the item under the cursor the
// current one (and does nothing else). Items may carry a picture, an index into the tree's
// image list; children are found by their exact text and sorted in Portuguese order.
class CTreeCtrlEx : public QTreeWidget {
    Q_OBJECT
public:
    explicit CTreeCtrlEx(QWidget* parent = nullptr);

    // Copies the pictures; an item's image is an index into them.
    void SetImageList(const std::vector<QPixmap>& imagens);
    void SetItemImage(QTreeWidgetItem* item, int imagem);
    // The item's picture index, -1 when it has none.
    int GetItemImage(const QTreeWidgetItem* item) const;

    // The first direct child of the parent (null: the top level) whose text equals the text
    // exactly (case-sensitive); null when none.
    QTreeWidgetItem* FindItemByText(QTreeWidgetItem* parent, const QString& texto) const;
    // Sorts the children of the item (null: the top-level items) by their text, Portuguese
    // order; equal texts keep their order.
    void SortChildren(QTreeWidgetItem* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<QPixmap> m_Imagens;
};
