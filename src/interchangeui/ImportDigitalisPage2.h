#pragma once

#include "interchangeui/ImportFicheirosPage.h"

// The SiGES-DIGITALIS files page: seven files, any of them may be left empty.
class CImportDigitalisPage2 : public CImportFicheirosPage {
    Q_OBJECT
public:
    explicit CImportDigitalisPage2(CImportWizard* wizard);
};
