#pragma once

#include "interchange/ImportNonio.h"

// The reader of the NONIO lessons file (root "FILEAULAS"): the lessons of every platform subject.
class CImportNonioAulas : public CImportNonio {
public:
    CImportNonioAulas(TabHora* tab, TEpoca* epoca, CMemoriaImportacao* memoria = nullptr)
        : CImportNonio(tab, epoca, "FILEAULAS", memoria) {}

protected:
    bool LeElementos(CImportXmlFile& ficheiro, std::vector<BugData>& erros) override;
    bool ContaNovos(CRegistosNovos& novos, xmlNodePtr raiz, QString& razao) override;
};
