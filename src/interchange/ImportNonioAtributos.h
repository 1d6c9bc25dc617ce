#pragma once

#include "interchange/ImportNonio.h"

// The reader of the NONIO attributes file (root "FILEATRIBUTOS"): the file is checked, nothing of it
// is imported.
class CImportNonioAtributos : public CImportNonio {
public:
    CImportNonioAtributos(TabHora* tab, TEpoca* epoca, CMemoriaImportacao* memoria = nullptr)
        : CImportNonio(tab, epoca, "FILEATRIBUTOS", memoria) {}

protected:
    bool LeElementos(CImportXmlFile& ficheiro, std::vector<BugData>& erros) override;
};
