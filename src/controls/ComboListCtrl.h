#pragma once

#include <QSet>
#include <QStringList>
#include <QTableWidget>

#include <functional>

// A report list whose cells the user edits in place: a plain click on a cell of the current row
// (a click first makes its row current) opens a drop-down over a combo column, with the items
// its owner gives, and an edit box over any other column that is not read-only. Enter, a click
// elsewhere or a choice in the drop-down ends the edit; Escape ends it with the text the cell
// had. Either way the cell takes the text and CelulaEditada tells the owner. Ctrl or Shift
// clicks only select. Rows are whole-row selected, texts too long for their column end in "...".
class CComboListCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CComboListCtrl(QWidget* parent = nullptr);

    // Adds a column as wide as its heading + 15 pixels; its index.
    int AddColumn(const QString& heading, int posicao = -1);
    // Sub-item 0 inserts a row at that index (in order when the list sorts) with the text and
    // returns true; another sub-item sets that cell's text, false when the row does not exist.
    bool SetCellText(int row, int subItem, const QString& texto);
    QString GetCellText(int row, int subItem) const;
    int GetItemCount() const { return rowCount(); }
    void DeleteAllItems() { setRowCount(0); }
    // Rows inserted in Portuguese order of their first column.
    void SetOrdenada(bool ordenada) { m_bOrdenada = ordenada; }

    void SetComboColumn(int coluna, bool on);
    void SetReadOnlyColumn(int coluna, bool on);
    bool IsComboColumn(int coluna) const { return m_Combo.contains(coluna); }
    bool IsReadOnlyColumn(int coluna) const { return m_SoLeitura.contains(coluna); }
    // Whether clicks open editors at all (on at construction).
    void SetEditLabels(bool on) { m_bEditavel = on; }
    // The owner's items of a combo column's drop-down, asked each time one opens.
    void SetComboItems(std::function<QStringList(int coluna)> itens) { m_ItensCombo = std::move(itens); }
    QStringList ComboItems(int coluna) const { return m_ItensCombo ? m_ItensCombo(coluna) : QStringList(); }

    // Opens the cell's editor, as a click does; false when the column takes none.
    bool EditCell(int row, int coluna);

signals:
    // A cell was edited in place and now holds the text.
    void CelulaEditada(int row, int coluna, const QString& texto);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    class Delegado;
    friend class Delegado;

    QSet<int> m_Combo;
    QSet<int> m_SoLeitura;
    bool m_bEditavel = true;
    bool m_bOrdenada = false;
    std::function<QStringList(int)> m_ItensCombo;
};
