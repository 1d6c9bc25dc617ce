#include "interchange/ImportNonioAulas.h"

bool CImportNonioAulas::LeElementos(CImportXmlFile& ficheiro, std::vector<BugData>& erros) {
    return ficheiro.ReadXmlAulasDisciplinas(erros);
}
