#pragma once

#include "interchangeui/ImportWizard.h"

class CImportDigitalisPage2;

// The SiGES-DIGITALIS import wizard: the term, then the seven files.
class CImportDigitalisWizard : public CImportWizard {
    Q_OBJECT
public:
    CImportDigitalisWizard(TabHora* tab, const QString& titulo, QWidget* parent = nullptr);
    CImportDigitalisPage2* GetPaginaFicheiros() const { return m_pFicheiros; }

private:
    CImportDigitalisPage2* m_pFicheiros;
};
