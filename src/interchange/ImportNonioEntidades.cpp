/*
 * Reads the entities file through four readers chained so that a failure skips the rest: if the
 * rooms fail, teachers and courses are not read.
 */
#include "interchange/ImportNonioEntidades.h"

#include "interchange/RegistosNovos.h"

bool CImportNonioEntidades::LeElementos(CImportXmlFile& ficheiro, std::vector<BugData>& erros) {
    return ficheiro.ReadXmlDisciplinas(erros) && ficheiro.ReadXmlSalas(erros) &&
           ficheiro.ReadXmlDocentes(erros) && ficheiro.ReadXmlCursosComPlanosCurriculares(erros);
}

bool CImportNonioEntidades::ContaNovos(CRegistosNovos& novos, xmlNodePtr raiz, QString& razao) {
    return novos.ContaEntidades(raiz, razao);
}
