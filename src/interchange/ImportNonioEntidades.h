#pragma once

#include "interchange/ImportNonio.h"

// The reader of the NONIO entities file (root "ENTIDADES"): its subjects, rooms, teachers and
// courses with their plans, in that order.
class CImportNonioEntidades : public CImportNonio {
public:
    CImportNonioEntidades(TabHora* tab, TEpoca* epoca, CMemoriaImportacao* memoria = nullptr)
        : CImportNonio(tab, epoca, "ENTIDADES", memoria) {}

protected:
    bool LeElementos(CImportXmlFile& ficheiro, std::vector<BugData>& erros) override;
    bool ContaNovos(CRegistosNovos& novos, xmlNodePtr raiz, QString& razao) override;
};
