/*
 * Reports success without touching the document or adding any rows.
 */
#include "interchange/ImportNonioAtributos.h"

bool CImportNonioAtributos::LeElementos(CImportXmlFile&, std::vector<BugData>&) {
    return true;
}
