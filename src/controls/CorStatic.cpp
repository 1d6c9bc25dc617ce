/*
 * Stores one colour and fills the widget with it at each paint.
 */
#include "controls/CorStatic.h"

#include <QPainter>

CCorStatic::CCorStatic(QWidget* parent) : QWidget(parent) {
    setMinimumSize(40, 20);
}

void CCorStatic::SetCor(OrvoColor cor) {
    m_Cor = cor;
    // Queues the repaint, so several changes in a row paint once.
    update();
}

void CCorStatic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_Cor));
}
