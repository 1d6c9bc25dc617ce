#pragma once

#include "termsetup/PaginaDesig.h"

class CListCtrlEx;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

// A list page of the term set-up: one name per row, renamed in place (F2), added ("&Novo",
// Insert), deleted ("A&pagar", Delete) and moved (Up, Down). The structure lock, set while the
// term's grid is in use (lessons, preferences, calendar weeks) or the term is consolidated,
// leaves only the renaming. An empty or cancelled rename keeps the old name.
class CDesigDlg : public CPaginaDesig {
    Q_OBJECT
public:
    CDesigDlg(TabHora* tabHora, const QString& titulo, const QString& cabecalho, QWidget* parent = nullptr);

    CListCtrlEx* GetLista() const { return m_pLista; }
    QPushButton* GetApagar() const { return m_pApagar; }
    QPushButton* GetNovo() const { return m_pNovo; }
    QPushButton* GetSobe() const { return m_pSobe; }
    QPushButton* GetDesce() const { return m_pDesce; }
    bool IsBloqueada() const { return m_bBloqueada; }
    // The names in list order.
    QStringList GetNomes() const;

    void OnInitDialog() override;
    // The keys of the list: Insert, Delete, F2 (and, on the time slots, Space).
    virtual bool OnKeydownLista(int tecla);
    virtual void ApagaSeleccionados();
    // A new row with the text at the selected row (at the top without one), its name being edited.
    virtual QTreeWidgetItem* InsereItem(const QString& texto);
    virtual void SobeItem();
    virtual void DesceItem();
    virtual void OnNovo() = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Fills the list from the term (the structure lock is known by then).
    virtual void PreencheLista() = 0;
    // A row's name was changed to a text that is not empty.
    virtual void OnEndLabelEdit(QTreeWidgetItem* item);
    // A row changed otherwise (its check mark).
    virtual void OnItemChanged(QTreeWidgetItem*) {}
    QTreeWidgetItem* NovoItem(const QString& texto, int posicao);
    void SetBloqueada(bool bloqueada) { m_bBloqueada = bloqueada; }
    // Moves the selected row by one place.
    void MoveItem(int passo);
    // Sizes the single column to its heading, less a scroll bar beyond 10 rows.
    void AjustaColuna();
    QTreeWidgetItem* Seleccionado() const;

private:
    void OnItemEditado(QTreeWidgetItem* item, int coluna);

    QString m_sCabecalho;
    CListCtrlEx* m_pLista;
    QPushButton* m_pApagar;
    QPushButton* m_pNovo;
    QPushButton* m_pSobe;
    QPushButton* m_pDesce;
    bool m_bBloqueada = true;
};
