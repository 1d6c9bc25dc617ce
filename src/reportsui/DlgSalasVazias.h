#pragma once

#include <QDialog>

class QComboBox;
class TabHora;
class TEpoca;

// "Salas vazias durante:": a day and a span of hours of the current term, each chosen from the
// term's names or typed. OK gives each choice's position from 1 (the chosen item, so that two
// days of one name stay apart; else the first item of the typed text, in any case), the hours in
// order; while a typed text names no item, OK says so and the dialog stays open.
class CDlgSalasVazias : public QDialog {
    Q_OBJECT
public:
    CDlgSalasVazias(QWidget* parent, TabHora* tab, int* dia, int* primeiraHora, int* ultimaHora);

    QComboBox* GetDias() const { return m_pDias; }
    QComboBox* GetPrimeira() const { return m_pPrimeira; }
    QComboBox* GetUltima() const { return m_pUltima; }

    void OnOK();

private:
    const TEpoca* m_pEpoca;
    int* m_pDia;
    int* m_pPrimeira_;
    int* m_pUltima_;
    QComboBox* m_pDias;
    QComboBox* m_pPrimeira;
    QComboBox* m_pUltima;
};
