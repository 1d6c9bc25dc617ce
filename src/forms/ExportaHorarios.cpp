/*
 * Keeps one export callback for the whole program in a function-local static; a later Install
 * replaces it, and Exporta does nothing while it is empty.
 */
#include "forms/ExportaHorarios.h"

namespace {
CExportaHorarios::Exportador& Actual() {
    static CExportaHorarios::Exportador exportador;
    return exportador;
}
} // namespace

void CExportaHorarios::Install(Exportador exportador) {
    Actual() = std::move(exportador);
}

bool CExportaHorarios::Disponivel() {
    return static_cast<bool>(Actual());
}

void CExportaHorarios::Exporta(TabHora* tabHora, const SPedido& pedido) {
    if (Actual())
        Actual()(tabHora, pedido);
}
