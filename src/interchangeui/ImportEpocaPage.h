#pragma once

#include <QString>
#include <QWizardPage>

class QComboBox;
class QLabel;
class TabHora;

// The first page of both import wizards: the term the data go into. It offers the terms, not
// their calendar weeks, oldest first; Next waits until one is chosen.
class CImportEpocaPage : public QWizardPage {
    Q_OBJECT
public:
    enum EPlataforma { Digitalis = 0, Nonio = 1 };

    CImportEpocaPage(TabHora* tab, int plataforma, const QString& titulo, QWidget* parent = nullptr);

    int GetNumEpoca() const { return m_nNumEpoca; }
    const QString& GetSigla() const { return m_sSigla; }
    QComboBox* GetEpocas() const { return m_pEpocas; }

    bool isComplete() const override;

private:
    void CarregaEpocas();
    void Escolhida(int indice);

    TabHora* m_pTab;
    QComboBox* m_pEpocas;
    QString m_sSigla;
    int m_nNumEpoca = 0;
    int m_nPlataforma;
    QLabel* m_pIntroducao;
};
