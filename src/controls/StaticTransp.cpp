/*
 * Colours a label's text and switches its background between none, for a negative colour, and a
 * solid fill.
 */
#include "controls/StaticTransp.h"

#include <QPalette>

CStaticTransp::CStaticTransp(const QString& texto, QWidget* parent) : QLabel(texto, parent) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(CorTexto));
    setPalette(p);
    SetCorFundo(-1);
}

void CStaticTransp::SetCorFundo(long long cor) {
    m_CorFundo = cor;
    const bool transparente = cor < 0;
    // Without auto-fill the parent shows through, so the palette's old background colour can stay
    // unused.
    setAutoFillBackground(!transparente);
    if (!transparente) {
        QPalette p = palette();
        p.setColor(QPalette::Window, ToQColor(static_cast<OrvoColor>(cor)));
        setPalette(p);
    }
    update();
}
