#pragma once

#include <QDialog>

class CHCParam;
class FMEdit;
class QCheckBox;
class QListWidget;
class QRadioButton;

// "Parâmetros do Hill Climbing": fills a hill-climbing block before a run or a series. Each
// method's radio button refills the list of new-solution procedures and sets which boxes and
// check boxes apply to it.
class CDlgHCParam : public QDialog {
    Q_OBJECT
public:
    CDlgHCParam(CHCParam* bloco, int numModulos, QWidget* parent);
    void accept() override;

    QRadioButton* GetRadio(int metodo) const { return m_pRadios[metodo - 1]; }
    // Chooses a method as its radio button does.
    void SetMetodo(int metodo);

private:
    CHCParam* m_pBloco;
    int m_nMetodo = 0;
    QRadioButton* m_pRadios[6];
    FMEdit *m_pIniciais, *m_pArranques, *m_pVizinhos, *m_pSemMelhoriaHC, *m_pExecucoes, *m_pSemMelhoria,
        *m_pNeutralidade, *m_pNome, *m_pIterViz;
    QCheckBox *m_pHeuristica, *m_pCalcula, *m_pMelhor, *m_pMesma, *m_pRepor, *m_pIntegral, *m_pTotais,
        *m_pAvaliacoes;
    QListWidget *m_pLista, *m_pInicial;
};
