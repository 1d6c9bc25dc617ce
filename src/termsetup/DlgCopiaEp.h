#pragma once

#include "store/TabHora.h"

#include <QDialog>

class CListCtrlEx;
class QComboBox;
class QTreeWidgetItem;

// "Copia Época": a source term, a target term and which parts of a term's contents to copy
// (the class-subject assignments always go). OK with both terms chosen gives their numbers and
// the flags; anything less ends as Cancel. The terms are those of the rows chosen, so two terms
// of one sigla stay apart.
class TDlgCopiaEp : public QDialog {
    Q_OBJECT
public:
    TDlgCopiaEp(QWidget* parent, TabHora* tabHora, int* origem, int* alvo, TabHora::PartesCopia* partes);

    QComboBox* GetDe() const { return m_pDe; }
    QComboBox* GetPara() const { return m_pPara; }
    CListCtrlEx* GetLista() const { return m_pLista; }
    // Flips a row's flag.
    void AlternaItem(int linha);
    void OnOK();

    // The ten groups, in row order.
    static const char* const Grupos[10];

private:
    void MostraItem(int linha);

    TabHora* m_pTabHora;
    int* m_pOrigem;
    int* m_pAlvo;
    TabHora::PartesCopia* m_pPartes;
    QComboBox* m_pDe;
    QComboBox* m_pPara;
    CListCtrlEx* m_pLista;
};
