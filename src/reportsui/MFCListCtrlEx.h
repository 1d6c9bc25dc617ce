#pragma once

#include "controls/ListCtrlEx.h"

#include <QColor>

#include <map>
#include <vector>

// A report list whose owner sorts it: each column has a comparison kind (0 text, 1 number; a
// column beyond those given reads 0), a row may have a text colour of its own (kept by row
// position, forgotten when every row is deleted), and the sorted column is marked in the header
// and shaded. A click on a heading only emits `HeaderClicked`: the rows stay where they are.
class CMFCListCtrlEx : public CListCtrlEx {
    Q_OBJECT
public:
    explicit CMFCListCtrlEx(QWidget* parent = nullptr);

    void SetColumnTypes(const std::vector<int>& tipos) { m_Tipos = tipos; }
    int GetColumnType(int coluna) const;
    // False (nothing kept) when the row does not exist.
    bool SetRowTextColor(int row, const QColor& cor);
    QColor GetRowTextColor(int row) const;
    // Marks the column sorted in that direction (a column below 0: none).
    void SetSortColumn(int coluna, bool ascendente);
    int GetSortColumn() const { return m_nColunaOrdenada; }
    void EnableMarkSortedColumn(bool marca);
    // Deletes every row and their colours.
    void DeleteAllItems();
    // Applies the row colours and the shading of the sorted column to the rows present.
    void Repinta();

signals:
    void HeaderClicked(int coluna);

private:
    std::vector<int> m_Tipos;
    std::map<int, QColor> m_Cores;
    int m_nColunaOrdenada = -1;
    bool m_bAscendente = true;
    bool m_bMarca = false;
};
