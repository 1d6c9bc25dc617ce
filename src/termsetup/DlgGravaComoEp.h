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
    // Run on OK before anything is made (the main window asks its windows there): false ends
    // the dialog with nothing made, the windows as they are.
    void SetAntesDeCriar(std::function<bool()> antes) { m_AntesDeCriar = std::move(antes); }
    // Run on OK only once the new term exists: before the open timetables are written into it
    // (the main window stops a running export there), and once they are, before it is opened
    // (the main window closes its windows). A refused save runs neither: the windows stay.
    void SetAntesDeGravar(std::function<void()> antes) { m_AntesDeGravar = std::move(antes); }
    void SetAntesDeAbrir(std::function<void()> antes) { m_AntesDeAbrir = std::move(antes); }
    void OnOK();

private:
    TabHora* m_pTabHora;
    bool m_bGravar;
    QComboBox* m_pNome;
    FMEdit* m_pData;
    std::function<bool()> m_AntesDeCriar;
    std::function<void()> m_AntesDeGravar;
    std::function<void()> m_AntesDeAbrir;
};
