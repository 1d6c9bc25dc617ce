#pragma once

#include "pickers/UtilizadoresSessao.h"

#include <QDialog>
#include <QStringList>

class CListCtrlEx;
class TabHora;

// The list pickers ("Escolha"): one sorted column of siglas with a picture each. OK (or a double
// click on a row) appends the selected rows' texts, in display order, to the caller's list (the
// highlighted row's when none is selected) and answers 1; the button is greyed while there is no
// such row. "Cancelar" answers 2.
class CDlgEscolhaLista : public QDialog {
    Q_OBJECT
public:
    enum { IDOK = 1, IDCANCEL = 2 };

    CListCtrlEx* GetLista() const { return m_pLista; }
    void OnOK();
    void reject() override { done(IDCANCEL); }

protected:
    CDlgEscolhaLista(QWidget* parent, TabHora* tabHora, QStringList* resultado, bool single,
                     const QString& cabecalho, int imagem);
    void AdicionaLinha(const QString& sigla);

    TabHora* m_pTabHora;

private:
    // The rows OK takes: those selected, else the highlighted one.
    QList<int> Escolhidas() const;

    QStringList* m_pResultado;
    CListCtrlEx* m_pLista;
    int m_nImagem;
};
