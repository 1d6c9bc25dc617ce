/*
 * Writes a support lesson's activity name as plain or HTML text; code 0 leaves the text empty.
 */
#include "model/AulaApoio.h"

#include "model/Epoca.h"

QString AulaApoio::GetNomeActividade() const {
    return m_pEpoca ? m_pEpoca->GetNomeHoraExtra(m_nCodigo) : QString();
}

void AulaApoio::GetTexto(QString& text) const {
    text.clear();
    // A code without a name still gives the tab and line end.
    if (m_nCodigo != 0)
        text = GetNomeActividade() + QStringLiteral("\t\n");
}

void AulaApoio::GetTextoHtml(QString& text) const {
    text.clear();
    if (m_nCodigo != 0)
        text = QStringLiteral("<b>%1</b>").arg(GetNomeActividade().toHtmlEscaped());
}
