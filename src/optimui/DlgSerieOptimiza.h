#pragma once

#include <QDialog>
#include <QTimer>

class COptimizaUtil;
class QLabel;
class QPushButton;

// The modal box shown while a series of runs goes on: which run of how many, and
// "Inter&romper", which stops the run in progress and the series. It closes itself when the
// series ends; the user cannot close it otherwise.
class CDlgSerieOptimiza : public QDialog {
    Q_OBJECT
public:
    CDlgSerieOptimiza(COptimizaUtil* util, int total, QWidget* parent);

    QLabel* GetTexto() const { return m_pTexto; }
    QPushButton* GetInterromper() const { return m_pInterromper; }
    void reject() override {}

private:
    void Actualiza();

    COptimizaUtil* m_pUtil;
    int m_nTotal;
    QLabel* m_pTexto;
    QPushButton* m_pInterromper;
    QTimer m_Timer;
};
