/*
 * Gives the label its own palette, red text on the button colour, and turns on auto-fill, without
 * which that background would not be painted.
 */
#include "controls/RedStatic.h"

#include <QPalette>

CRedStatic::CRedStatic(const QString& texto, QWidget* parent)
    : QLabel(texto, parent), m_CorTexto(255, 0, 0), m_CorFundo(palette().color(QPalette::Button)) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_CorTexto);
    p.setColor(QPalette::Window, m_CorFundo);
    setPalette(p);
    setAutoFillBackground(true);
}
