/*
 * Passes the lessons file on whole: CRegistosNovos counts its new records, and one reader of
 * CImportXmlFile imports them.
 */
#include "interchange/ImportNonioAulas.h"

#include "interchange/RegistosNovos.h"

bool CImportNonioAulas::LeElementos(CImportXmlFile& ficheiro, std::vector<BugData>& erros) {
    return ficheiro.ReadXmlAulasDisciplinas(erros);
}

bool CImportNonioAulas::ContaNovos(CRegistosNovos& novos, xmlNodePtr raiz, QString& razao) {
    return novos.ContaAulas(raiz, razao);
}
