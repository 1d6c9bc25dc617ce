/*
 * Keeps the open term and the changed mark that the set-up pages share.
 */
#include "termsetup/PaginaDesig.h"

#include "store/TabHora.h"

CPaginaDesig::CPaginaDesig(TabHora* tabHora, const QString& titulo, QWidget* parent)
    : QWidget(parent), m_pTabHora(tabHora) {
    setWindowTitle(titulo);
}

void CPaginaDesig::OnInitDialog() {
    m_pEpoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
}

void CPaginaDesig::SetModificado(bool estado) {
    // Only setting the mark is held back during filling; clearing it still passes.
    if (m_bAPreencher && estado)
        return;
    m_bModificada = estado;
    emit modificada(estado);
}
