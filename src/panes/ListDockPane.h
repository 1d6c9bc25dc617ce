#pragma once

#include <QDockWidget>

#include <vector>

class QTreeWidget;

// A dockable pane holding one list: one integer value per row (the entry the row shows), sorted by
// a clicked heading (text columns by the Portuguese collation, numeric columns as numbers; equal
// keys keep their order), and the clicked row handed to the window that owns the pane as command
// 112. Enter gives the focus back to the owner and does nothing else.
class CListDockPane : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int ComandoEscolha = 112;
    // Compare kinds of the columns.
    enum { TipoTexto = 0, TipoNumero = 1 };

    CListDockPane(const QString& titulo, QWidget* dono);
    ~CListDockPane() override;

    // Rebuilds the rows from the row values.
    virtual void FillList() {}
    // Reloads the rows (the class pane follows the timetable).
    virtual void Refresh() {}

    QTreeWidget* GetList() const { return m_pLista; }
    QString GetRowText(int row) const;
    void DeleteAllRows();
    // Reorders the row values by the texts of one column.
    void SortByColumn(int coluna, bool ascendente);
    void SetColumnTypes(const std::vector<int>& tipos) { m_Tipos = tipos; }
    int GetColumnType(int coluna) const;
    // The row last clicked or changed, -1 none; the entry it shows.
    int GetSelectedRow() const { return m_nSelecionada; }
    int GetSelectedItem() const;
    void SetSelectedRow(int row) { m_nSelecionada = row; }
    const std::vector<int>& GetOrdem() const { return m_Ordem; }
    // A click on a heading: the new direction alternates on the same column.
    void OnHeadingClicked(int coluna);
    bool IsAscendente() const { return m_bAscendente; }

signals:
    void comando(int id);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;

    QWidget* m_pDono;
    QTreeWidget* m_pLista;
    int m_nSelecionada = -1;
    std::vector<int> m_Ordem;
    std::vector<int> m_Tipos;
    int m_nColunaOrdenada = -1;
    bool m_bAscendente = true;
};
