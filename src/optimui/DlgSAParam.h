#pragma once

#include <QDialog>

class CSAParam;
class FMEdit;
class QCheckBox;
class QListWidget;

// "Parâmetros do Algoritmo SA": fills an annealing block before a run or a series. n is the
// number of lesson modules of the current solution, which sets the proposed total iterations.
// OK stores every field and rejects no value; Cancel leaves the block as it was.
class CDlgSAParam : public QDialog {
    Q_OBJECT
public:
    CDlgSAParam(CSAParam* bloco, int numModulos, QWidget* parent);
    void accept() override;

private:
    CSAParam* m_pBloco;
    QCheckBox *m_pTotal, *m_pEstagnacao, *m_pAvaliacoes, *m_pFixo, *m_pExtensao, *m_pMinimizacao,
        *m_pAdaptativa, *m_pTSSA, *m_pEquilibrio, *m_pCalcula, *m_pIntegral, *m_pFixedLength, *m_pMesma,
        *m_pRepor;
    FMEdit *m_pTotalIter, *m_pIterEstagnacao, *m_pVariacao, *m_pTotalAval, *m_pIterFixo, *m_pVizinhos,
        *m_pSemMelhoria, *m_pAlfaMax, *m_pAlfaMin, *m_pChain, *m_pExecucoes, *m_pNome;
    QListWidget *m_pInicial, *m_pLista, *m_pLocal;
};
