#pragma once

#include "controls/GridModelo.h"

#include <QTableView>

#include <vector>

// The text grid of the overview maps: row numbers down the left, headings on top, column widths
// in whole characters, even rows light yellow, one whole row selected (black with white text,
// only while the grid has the focus), and after the last row the append row ("<n>*"), which is
// never selected. A double click on a header border fits the column to its widest text + 1
// character; mouse resizing snaps to whole characters.
//
// The rows scroll as far as the last row standing first in view, the columns as far as the last
// column standing alone: the bars' values are the first row and column shown. Home and End bring
// the first and the last row to the top; the paging keys scroll by the rows wholly in view and keep
// the selection at its place on the screen; Left and Right scroll one column. Each beeps where it
// cannot move, as do Enter (nothing is editable) and a double click outside the cells. Tab and
// Ctrl with the paging keys are handed to the grid's owner (teclaParaDono).
class CGridWnd : public QTableView {
    Q_OBJECT
public:
    static QColor CorPar() { return QColor(255, 255, 172); }

    explicit CGridWnd(QWidget* parent = nullptr);

    CGridModelo* GetModelo() const { return m_pModelo; }
    void SetDados(const QStringList& cabecalhos, const std::vector<QStringList>* linhas);
    // The width of a column in characters of the cell font (0 hides it).
    void SetColumnWidth(int column, int chars);
    int GetColumnWidthChars(int column) const;
    int LarguraCaracter() const;
    // Fits the column to its widest text, heading included, + 1 character.
    void AjustaColuna(int column);
    // Selects one data row (0-based) and makes it current.
    void SelectRow(int row);
    int GetSelectedRow() const;
    int GetSelectedCount() const;

    // The data rows, the append row left out.
    int GetNumLinhas() const { return m_pModelo->GetNumLinhas(); }
    // The first row in view (0-based).
    int GetPrimeiraLinhaVisivel() const;
    // The rows wholly in view: what a page scrolls.
    int GetLinhasPorPagina() const;

signals:
    // A data row (0-based) was double-clicked.
    void rowDoubleClicked(int row);
    // A key the grid leaves to its owner: Tab (9; flags 1 with Shift) and Ctrl with PageUp (33)
    // or PageDown (34) (flags 4).
    void teclaParaDono(int tecla, int flags);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void OnSectionResized(int column, int oldSize, int newSize);
    // Scrolls n rows, n > 0 toward the first row; beeps and stays where that would go before the
    // first row or put no data row first in view. False when nothing moved.
    bool RolaLinhas(int n);
    // PageUp and PageDown: a page of rows, the selection kept at its place on the screen when it
    // is in view and the row now there is a data row.
    void Pagina(bool paraTras);
    // Up and Down: the row is brought into view and selected when it is a data row.
    void VaiParaLinha(int linha);
    // One column left or right, over hidden columns.
    void RolaColuna(bool direita);
    void Seleciona(int linha);
    // Qt lays the last row (column) flush with the far edge when its bar is at its end; here a
    // bar's value is always the first row (column) in view.
    void AlinhaPrimeiros();

    CGridModelo* m_pModelo;
    bool m_bAjustando = false;
};
