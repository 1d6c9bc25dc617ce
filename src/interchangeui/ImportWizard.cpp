/*
 * Sets up what the import wizards share and holds the results of their pages: the term stays in
 * the first page and is asked from there, while the file names live here in a list of fixed
 * length.
 */
#include "interchangeui/ImportWizard.h"

#include "interchangeui/ImportEpocaPage.h"

CImportWizard::CImportWizard(TabHora* tab, const QString& titulo, int plataforma,
                             const QString& tituloPaginas, int ficheiros, QWidget* parent)
    : QWizard(parent), m_Ficheiros(ficheiros, QString()) {
    setWindowTitle(titulo);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setOption(QWizard::NoDefaultButton, false);
    // The buttons speak Portuguese whatever Qt's catalogue holds.
    setButtonText(QWizard::BackButton, QStringLiteral("< &Anterior"));
    setButtonText(QWizard::NextButton, QStringLiteral("&Seguinte >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("&Concluir"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Cancelar"));
    // Added here, before a derived constructor adds its own page, so the term comes first.
    m_pPaginaEpoca = new CImportEpocaPage(tab, plataforma, tituloPaginas, this);
    addPage(m_pPaginaEpoca);
}

int CImportWizard::GetNumEpoca() const {
    return m_pPaginaEpoca->GetNumEpoca();
}

// The bounds check makes a wrong slot read as an empty name, the same as a slot without a file.
QString CImportWizard::GetFileName(int slot) const {
    return slot >= 0 && slot < m_Ficheiros.size() ? m_Ficheiros[slot] : QString();
}

void CImportWizard::SetFileName(int slot, const QString& nome) {
    if (slot >= 0 && slot < m_Ficheiros.size())
        m_Ficheiros[slot] = nome;
}
