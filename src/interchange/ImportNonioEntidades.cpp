#include "interchange/ImportNonioEntidades.h"

bool CImportNonioEntidades::LeElementos(CImportXmlFile& ficheiro, std::vector<BugData>& erros) {
    return ficheiro.ReadXmlDisciplinas(erros) && ficheiro.ReadXmlSalas(erros) &&
           ficheiro.ReadXmlDocentes(erros) && ficheiro.ReadXmlCursosComPlanosCurriculares(erros);
}
