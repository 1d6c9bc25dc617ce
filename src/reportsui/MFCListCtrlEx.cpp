/*
 * Keeps the row colours, the sorted column and the shading switch beside the tree's own items, and
 * paints them onto the cells. Changes to the sort mark or the shading repaint at once through
 * Repinta. The owner reorders the rows itself and fills the list again.
 */
#include "reportsui/MFCListCtrlEx.h"

#include <QHeaderView>
#include <QPalette>

CMFCListCtrlEx::CMFCListCtrlEx(QWidget* parent) : CListCtrlEx(parent) {
    header()->show();
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CMFCListCtrlEx::HeaderClicked);
}

int CMFCListCtrlEx::GetColumnType(int coluna) const {
    return coluna >= 0 && coluna < static_cast<int>(m_Tipos.size()) ? m_Tipos[coluna] : 0;
}

bool CMFCListCtrlEx::SetRowTextColor(int row, const QColor& cor) {
    if (row < 0 || row >= GetItemCount())
        return false;
    m_Cores[row] = cor;
    QTreeWidgetItem* item = topLevelItem(row);
    // An invalid colour is kept too, but draws as an empty brush, which gives the row back its
    // default text colour.
    for (int c = 0; c < columnCount(); ++c)
        item->setForeground(c, cor.isValid() ? QBrush(cor) : QBrush());
    return true;
}

QColor CMFCListCtrlEx::GetRowTextColor(int row) const {
    const auto it = m_Cores.find(row);
    return it != m_Cores.end() ? it->second : palette().color(QPalette::Text);
}

void CMFCListCtrlEx::SetSortColumn(int coluna, bool ascendente) {
    m_nColunaOrdenada = coluna;
    m_bAscendente = ascendente;
    header()->setSortIndicatorShown(coluna >= 0);
    if (coluna >= 0)
        header()->setSortIndicator(coluna, ascendente ? Qt::AscendingOrder : Qt::DescendingOrder);
    Repinta();
}

void CMFCListCtrlEx::EnableMarkSortedColumn(bool marca) {
    m_bMarca = marca;
    Repinta();
}

void CMFCListCtrlEx::DeleteAllItems() {
    CListCtrlEx::DeleteAllItems();
    // Colours are keyed by row position, so any left here would tint unrelated rows at the next
    // fill.
    m_Cores.clear();
}

void CMFCListCtrlEx::Repinta() {
    const QColor sombra = palette().color(QPalette::AlternateBase);
    for (int r = 0; r < GetItemCount(); ++r) {
        QTreeWidgetItem* item = topLevelItem(r);
        const auto cor = m_Cores.find(r);
        for (int c = 0; c < columnCount(); ++c) {
            // Both brushes are written for each cell, so a column that is no longer the sorted one
            // loses its shading.
            item->setForeground(c, cor != m_Cores.end() && cor->second.isValid() ? QBrush(cor->second)
                                                                                 : QBrush());
            item->setBackground(c, m_bMarca && c == m_nColunaOrdenada ? QBrush(sombra) : QBrush());
        }
    }
}
