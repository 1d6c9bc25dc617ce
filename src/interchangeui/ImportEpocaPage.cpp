/*
 * Fills a combo box with the terms read from the database and keeps the number and name of the one
 * chosen. The list is loaded once, in the constructor, and starts with nothing selected. From then
 * on each change of the selection goes through Escolhida, which updates the stored values and
 * makes the wizard ask isComplete again.
 */
#include "interchangeui/ImportEpocaPage.h"

#include "db/ADOException.h"
#include "db/tables/EpocaSet.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

CImportEpocaPage::CImportEpocaPage(TabHora* tab, int plataforma, const QString& titulo, QWidget* parent)
    : QWizardPage(parent), m_pTab(tab), m_nPlataforma(plataforma) {
    setTitle(titulo);
    m_pIntroducao = new QLabel(
        plataforma == Digitalis
            ? QStringLiteral("Os dados da plataforma SiGES-DIGITALIS vão ser importados para a época:")
            : QStringLiteral("Os dados da plataforma NONIO vão ser importados para a época:"),
        this);
    m_pIntroducao->setObjectName(QStringLiteral("1012"));
    m_pIntroducao->setWordWrap(true);
    m_pEpocas = new QComboBox(this);
    m_pEpocas->setObjectName(QStringLiteral("1078"));
    m_pEpocas->setEditable(false);
    m_pEpocas->setMinimumContentsLength(16);
    auto* rotulo = new QLabel(QStringLiteral("É&poca:"), this);
    rotulo->setBuddy(m_pEpocas);

    auto* formulario = new QFormLayout;
    formulario->addRow(rotulo, m_pEpocas);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pIntroducao);
    layout->addSpacing(24);
    layout->addLayout(formulario);
    layout->addStretch(1);

    CarregaEpocas();
    // A combo box selects its first item by itself when it is filled, so the selection is cleared
    // to make the user choose a term. The signal is connected only afterwards, so neither the
    // filling nor this reset reaches Escolhida.
    m_pEpocas->setCurrentIndex(-1);
    connect(m_pEpocas, &QComboBox::currentIndexChanged, this, &CImportEpocaPage::Escolhida);
}

void CImportEpocaPage::CarregaEpocas() {
    // Without a database the list stays empty, and so the page can't be completed.
    if (!m_pTab || !m_pTab->GetDatabase()) {
        CTrcLogger::Log(3, "CImportEpocaPage::OnInitiDialog(): m_pTab is NULL. ");
        return;
    }
    try {
        CEpocaSet rs(m_pTab->GetDatabase());
        // Rows with a parent are left out; only those with IDPai 0 are offered.
        rs.SetFilter(QStringLiteral("IDPai=?"), {0});
        rs.SetSort(QStringLiteral("Data_Inicio"));
        for (rs.Open(); !rs.IsEof(); rs.MoveNext())
            m_pEpocas->addItem(rs.m_Sigla, static_cast<int>(rs.m_NumEpoca));
    } catch (const CADOException& e) {
        // The page shows the terms read before the error.
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        CTrcLogger::Log(3, "CImportEpocaPage::OnInitiDialog(): %s", e.GetErrorMessage().toUtf8().constData());
    }
}

// An index of -1 means no selection and resets the term to 0 and an empty name.
void CImportEpocaPage::Escolhida(int indice) {
    m_sSigla = indice >= 0 ? m_pEpocas->itemText(indice) : QString();
    m_nNumEpoca = indice >= 0 ? m_pEpocas->itemData(indice).toInt() : 0;
    emit completeChanged();
}

bool CImportEpocaPage::isComplete() const {
    return m_pEpocas->currentIndex() >= 0;
}
