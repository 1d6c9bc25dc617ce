#pragma once

#include "controls/GridModelo.h"

#include <QTableView>

#include <vector>

// The text grid of the overview maps: row numbers down the left, headings on top, column widths
// in whole characters, even rows light yellow, one whole row selected (black with white text,
// only while the grid has the focus). A double click on a header border fits the column to its
// widest text + 1 character; mouse resizing snaps to whole characters. Enter, a double click
// outside the cells and moves beyond the first or last row sound the simple beep; Home, End and
// the paging keys scroll the rows.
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

signals:
    // A data row (0-based) was double-clicked.
    void rowDoubleClicked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnSectionResized(int column, int oldSize, int newSize);
    // Home and End scroll to the first and the last rows, leaving the selection on its row;
    // PageUp and PageDown scroll by the rows wholly in view and move the selection with them.
    // Each beeps where it cannot move.
    void Pagina(int tecla);

    CGridModelo* m_pModelo;
    bool m_bAjustando = false;
};
