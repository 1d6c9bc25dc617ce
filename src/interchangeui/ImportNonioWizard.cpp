/*
 * Adds the NONIO files page after the term page that the base constructor puts first.
 */
#include "interchangeui/ImportNonioWizard.h"

#include "interchange/ImportacaoXml.h"
#include "interchangeui/ImportEpocaPage.h"
#include "interchangeui/ImportNonioPage.h"

CImportNonioWizard::CImportNonioWizard(TabHora* tab, const QString& titulo, QWidget* parent)
    : CImportWizard(tab, titulo, CImportEpocaPage::Nonio,
                    QStringLiteral("Assistente de importação de dados do NONIO"),
                    CImportacaoXml::FicheirosNonio, parent) {
    // The base has already sized the file slots, which the page reaches through this wizard.
    m_pFicheiros = new CImportNonioPage(this);
    addPage(m_pFicheiros);
}
