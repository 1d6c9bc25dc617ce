#pragma once

#include "interchangeui/ImportWizard.h"

class CImportNonioPage;

// The NONIO import wizard: the term, then the attributes, entities and lessons files.
class CImportNonioWizard : public CImportWizard {
    Q_OBJECT
public:
    CImportNonioWizard(TabHora* tab, const QString& titulo, QWidget* parent = nullptr);
    CImportNonioPage* GetPaginaFicheiros() const { return m_pFicheiros; }

private:
    CImportNonioPage* m_pFicheiros;
};
