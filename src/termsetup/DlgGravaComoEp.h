#pragma once

#include <QDialog>

#include <functional>

class FMEdit;
class QComboBox;
class TabHora;

// "Nova Época": saves the open term under a new name and start date (an unreadable date is
// today) as a copy of it with everything it holds, then opens the new term, first writing the
// open timetables into it when the switch flag is set. From a calendar week the new term is a
// week of the same term. OK when the new term is open; Cancel when the creation was refused
// (it has said why).
class TDlgGravaComoEp : public QDialog {
    Q_OBJECT
public:
    TDlgGravaComoEp(QWidget* parent, TabHora* tabHora, bool gravar);

    QComboBox* GetNome() const { return m_pNome; }
    FMEdit* GetData() const { return m_pData; }
    // Runs on OK before the term is created (the main window closes its windows there); false
    // stops the save as Cancel.
    void SetAntesDeCriar(std::function<bool()> antes) { m_AntesDeCriar = std::move(antes); }
    void OnOK();

private:
    TabHora* m_pTabHora;
    bool m_bGravar;
    QComboBox* m_pNome;
    FMEdit* m_pData;
    std::function<bool()> m_AntesDeCriar;
};
