/*
 * Detects edits by comparing the box with a snapshot of itself.
 */
#include "controls/CaixaTexto.h"

CCaixaTexto::CCaixaTexto(QWidget* parent) : QPlainTextEdit(parent) {}

void CCaixaTexto::SetTextoGuardado(const QString& texto) {
    setPlainText(texto);
    MarcaGuardado(texto);
}

void CCaixaTexto::MarcaGuardado(const QString& texto) {
    m_sGuardado = texto;
    // Read back from the box: "a\r\nb" is shown as "a\nb".
    m_sMostrado = toPlainText();
}

QString CCaixaTexto::GetTexto() const {
    return IsAlterado() ? toPlainText() : m_sGuardado;
}

bool CCaixaTexto::IsAlterado() const {
    return toPlainText() != m_sMostrado;
}
