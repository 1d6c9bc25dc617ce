#pragma once

#include "interchangeui/ImportFicheirosPage.h"

// The NONIO files page: the attributes, entities and lessons files, all three needed.
class CImportNonioPage : public CImportFicheirosPage {
    Q_OBJECT
public:
    explicit CImportNonioPage(CImportWizard* wizard);
};
