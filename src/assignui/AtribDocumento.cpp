/*
 * Owns the assignment document and, when destroyed, closes it only if it is loaded.
 */
#include "assignui/AtribDocumento.h"

#include "assign/AtribDoc.h"

CAtribDocumento::CAtribDocumento(CAtribDono* dono) : m_pAtrib(std::make_unique<CAtribDoc>(dono)) {}

CAtribDocumento::~CAtribDocumento() {
    if (m_pAtrib->IsCarregado())
        m_pAtrib->OnCloseDocument();
}
