#pragma once

#include <QTreeWidget>

// A report list: whole rows selected, cell texts too long for their column cut and ended by
// "...", rows optionally kept sorted by the first column's text, an optional 16 x 16 picture
// per row and a number per row.
class CListCtrlEx : public QTreeWidget {
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget* parent = nullptr);

    // Adds a column as wide as its heading + 15 pixels; its index.
    int AddColumn(const QString& heading, int posicao = -1);
    // Widens the column, never narrows it, so that each of these texts shows whole in it, with the
    // margin of a heading.
    void AlargaColuna(int coluna, const QStringList& textos);
    // Sub-item 0 inserts a row at that index (or sorted, when the list sorts) with the text and
    // picture; another sub-item sets that cell's text. False when the row does not exist.
    bool SetCellText(int row, int subItem, const QString& texto, const QPixmap& imagem = QPixmap());
    QString GetCellText(int row, int subItem) const;
    void SetRowData(int row, qlonglong dados);
    qlonglong GetRowData(int row) const;
    int GetItemCount() const { return topLevelItemCount(); }
    void DeleteAllItems() { clear(); }

    // Rows kept sorted ascending by the first column.
    void SetOrdenada(bool ordenada);
    void SetMultipleSelection(bool multipla);
    // The selected rows in display order.
    QList<int> GetSelectedRows() const;
    void SelectRow(int row, bool selected = true);
};
