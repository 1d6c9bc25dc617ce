#pragma once

#include <QDialog>

class CTSParam;
class FMEdit;
class QCheckBox;
class QComboBox;
class QListWidget;

// "Parâmetros Tabu Search": fills a tabu block before a run or a series. The five integer boxes
// (tenure bounds, cycles, cycles without improvement, neighbours) must each hold an integer: OK
// with one that does not says so and stays on it.
class CDlgTSParam : public QDialog {
    Q_OBJECT
public:
    CDlgTSParam(CTSParam* bloco, int numModulos, QWidget* parent);
    void accept() override;

private:
    CTSParam* m_pBloco;
    FMEdit* m_pInteiros[5];
    FMEdit *m_pTotal, *m_pIniciais, *m_pSemMelhoria, *m_pExecucoes, *m_pNome;
    QCheckBox *m_pHeuristica, *m_pIntegral, *m_pMesma, *m_pRepor;
    QListWidget *m_pInicial, *m_pLista;
    QComboBox* m_pCriterio;
};
