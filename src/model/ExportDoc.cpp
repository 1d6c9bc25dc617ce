/*
 * Runs one export on its own thread; starting in the constructor body and waiting in the
 * destructor keep the fields that Run reads alive throughout.
 */
#include "model/ExportDoc.h"

#include "model/TemHorario.h"

#include <system_error>

CExportDoc::CExportDoc(TemHorario* owner, const QString& caminho, int filtro)
    : m_pOwner(owner), m_Caminho(caminho), m_nFiltro(filtro) {
    if (!Inicia())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

CExportDoc::~CExportDoc() {
    Termina();
}

void CExportDoc::Run() {
    m_pOwner->Exportar(m_Caminho, m_nFiltro);
}
