#pragma once

#include "meetings/ReuniaoDiaData.h"

#include <QDialog>
#include <QStringList>

#include <map>

class CMultiTree;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TabHora;

// "Escolha": the meeting configuration and either a new plan, for the classes chosen with the
// floating teachers chosen (teachers whose shared classes do not count as a conflict), or the
// plan saved for the configuration.
class CDlgReunioesTurma : public QDialog {
    Q_OBJECT
public:
    CDlgReunioesTurma(QWidget* parent, TabHora* tabHora);

    // Results after OK.
    const CReuniaoDiaData& GetConfiguracao() const { return m_Configuracao; }
    int GetIDConfiguracao() const { return m_Configuracao.m_IDDia; }
    bool IsNovaReuniao() const { return m_bNova; }
    // The chosen class siglas in the list's (alphabetical) order.
    const QStringList& GetTurmas() const { return m_Turmas; }
    // The texts of the chosen tree items: teachers' names, and group codes when groups are chosen.
    const QStringList& GetDocentes() const { return m_Docentes; }

    void OnNovaReuniao();
    void accept() override;

    QComboBox* GetCombo() const { return m_pCombo; }
    QCheckBox* GetNova() const { return m_pNova; }
    QListWidget* GetListaTurmas() const { return m_pListaTurmas; }
    CMultiTree* GetArvore() const { return m_pArvore; }
    QPushButton* GetOK() const { return m_pOK; }
    // The hint shown while no meeting configuration exists.
    QLabel* GetAviso() const { return m_pAviso; }

private:
    TabHora* m_pTabHora;
    std::map<int, CReuniaoDiaData> m_Configuracoes;
    CReuniaoDiaData m_Configuracao;
    bool m_bNova = true;
    QStringList m_Turmas;
    QStringList m_Docentes;
    QComboBox* m_pCombo;
    QCheckBox* m_pNova;
    QListWidget* m_pListaTurmas;
    CMultiTree* m_pArvore;
    QPushButton* m_pOK;
    QLabel* m_pAviso;
};
