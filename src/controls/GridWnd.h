#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <vector>

// The rows a grid shows: headings and rows of text, served on demand to the grid's view.
class CGridModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CGridModelo(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The rows belong to the caller and must outlive the grid's use of them.
    void SetDados(const QStringList& cabecalhos, const std::vector<QStringList>* linhas);
    const QStringList& GetCabecalhos() const { return m_Cabecalhos; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_Cabecalhos;
    const std::vector<QStringList>* m_pLinhas = nullptr;
};

// The text grid of the overview maps: row numbers down the left, headings on top, column widths
// in whole characters, even rows light yellow, one whole row selected (black with white text,
// only while the grid has the focus). A double click on a header border fits the column to its
// widest text + 1 character; mouse resizing snaps to whole characters. Enter, a double click
// outside the cells and moves beyond the first or last row sound the simple beep.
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

    CGridModelo* m_pModelo;
    bool m_bAjustando = false;
};
