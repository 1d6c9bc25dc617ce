/*
 * Keeps a report list in which each row is a top-level tree item. Writing cell 0 creates a row,
 * while writing another cell fills one that exists, so columns are added first and a row's first
 * cell is written before the rest. The number tied to a row lives in the item's first column and
 * travels with it when rows are inserted or sorted. Calls naming a row that does not exist change
 * nothing, or return an empty text or 0.
 */
#include "controls/ListCtrlEx.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// The room a column leaves beside its text.
constexpr int kMargemColuna = 15;

} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    setIconSize(QSize(16, 16));
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(false);
    header()->hide();
}

int CListCtrlEx::AddColumn(const QString& heading, int posicao) {
    const int n = columnCount();
    // An index outside 0 to n, such as the default -1, appends the column.
    if (posicao < 0 || posicao > n)
        posicao = n;
    setColumnCount(n + 1);
    QTreeWidgetItem* cabecalho = headerItem();
    // Headings move from the right end so that none is overwritten before it is copied: with 3
    // columns and posicao 1, heading 2 goes to 3, then 1 to 2, and place 1 is free.
    for (int c = n; c > posicao; --c)
        cabecalho->setText(c, cabecalho->text(c - 1));
    cabecalho->setText(posicao, heading);
    setColumnWidth(posicao, fontMetrics().horizontalAdvance(heading) + kMargemColuna);
    return posicao;
}

void CListCtrlEx::AlargaColuna(int coluna, const QStringList& textos) {
    int largura = columnWidth(coluna);
    for (const QString& texto : textos)
        largura = std::max(largura, fontMetrics().horizontalAdvance(texto) + kMargemColuna);
    setColumnWidth(coluna, largura);
}

bool CListCtrlEx::SetCellText(int row, int subItem, const QString& texto, const QPixmap& imagem) {
    if (subItem == 0) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, texto);
        if (!imagem.isNull())
            item->setIcon(0, QIcon(imagem));
        // A sorting list places the row by its text and ignores the index, so the new row may not
        // be at 'row' when its other cells are written.
        if (isSortingEnabled()) {
            addTopLevelItem(item);
        } else {
            // An insertion outside the valid range would be ignored by Qt, hence the clamp: row 9
            // in a list of 3 becomes 3 and appends, and a negative row goes to the top.
            insertTopLevelItem(std::clamp(row, 0, topLevelItemCount()), item);
        }
        return true;
    }
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || subItem >= columnCount())
        return false;
    item->setText(subItem, texto);
    // A null picture leaves the cell's present icon in place.
    if (!imagem.isNull())
        item->setIcon(subItem, QIcon(imagem));
    return true;
}

QString CListCtrlEx::GetCellText(int row, int subItem) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(subItem) : QString();
}

void CListCtrlEx::SetRowData(int row, qlonglong dados) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(0, Qt::UserRole, dados);
}

// A result of 0 means a missing row, a row without a number or a stored 0 alike.
qlonglong CListCtrlEx::GetRowData(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

void CListCtrlEx::SetOrdenada(bool ordenada) {
    setSortingEnabled(ordenada);
    if (ordenada)
        sortItems(0, Qt::AscendingOrder);
    // Enabling sorting makes the header sections clickable, which would let the user sort by
    // another column, so this comes after it.
    header()->setSectionsClickable(false);
}

void CListCtrlEx::SetMultipleSelection(bool multipla) {
    setSelectionMode(multipla ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> CListCtrlEx::GetSelectedRows() const {
    QList<int> rows;
    // Walking the rows by index gives display order, which selectedItems() does not promise.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            rows << i;
    return rows;
}

void CListCtrlEx::SelectRow(int row, bool selected) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setSelected(selected);
}
