/*
 * Adds the files page after the term page, which the base constructor has already added, so the
 * order of construction sets the order of the pages.
 */
#include "interchangeui/ImportDigitalisWizard.h"

#include "interchange/ImportacaoXml.h"
#include "interchangeui/ImportDigitalisPage2.h"
#include "interchangeui/ImportEpocaPage.h"

CImportDigitalisWizard::CImportDigitalisWizard(TabHora* tab, const QString& titulo, QWidget* parent)
    : CImportWizard(tab, titulo, CImportEpocaPage::Digitalis,
                    QStringLiteral("Assistente de importação de dados do SiGES-DIGITALIS"),
                    CImportacaoXml::FicheirosDigitalis, parent) {
    // The page reads and stores its file names through this wizard, whose slots the base
    // constructor has already made.
    m_pFicheiros = new CImportDigitalisPage2(this);
    addPage(m_pFicheiros);
}
