/*
 * Carries out the drawing operations on a QPainter. The base class's setters only record a state;
 * each drawing or measuring operation first calls Aplica, which puts that state into the painter.
 * A measure and the drawing after it therefore use the same font as long as the state is
 * unchanged.
 */
#include "model/print/SuperficiePainter.h"

#include "model/print/DrawHelpers.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace {

int flagsDe(EModoTexto modo) {
    switch (modo) {
    case EModoTexto::LinhaCentrada:
        return Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    case EModoTexto::LinhaEsquerda:
        return Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    case EModoTexto::LinhaDireita:
        return Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs;
    case EModoTexto::QuebraEsquerda:
        return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    case EModoTexto::QuebraDireita:
        return Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    case EModoTexto::QuebraCentrada:
        return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    }
    return Qt::AlignLeft;
}

} // namespace

CSuperficiePainter::CSuperficiePainter(QPainter& painter) : m_painter(painter) {
    m_painter.save();
}

// The painter is held by reference and must outlive this object; the restore pairs with the
// constructor's save.
CSuperficiePainter::~CSuperficiePainter() {
    m_painter.restore();
}

int CSuperficiePainter::GetDpiY() const {
    const QPaintDevice* device = m_painter.device();
    return device ? device->logicalDpiY() : 96;
}

void CSuperficiePainter::Aplica() {
    QFont fonte(m_estado.fonte);
    // setPixelSize needs a positive size, so the sign is dropped and a height of 0 becomes 1.
    fonte.setPixelSize(std::max(1, std::abs(PointsToLogicalHeight(GetDpiY(), m_estado.pontos))));
    fonte.setWeight(static_cast<QFont::Weight>(std::clamp(m_estado.peso, 100, 900)));
    m_painter.setFont(fonte);
    QPen caneta(Qt::black);
    caneta.setWidth(m_estado.caneta);
    caneta.setCapStyle(Qt::RoundCap);
    caneta.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(caneta);
    m_painter.setBrush(m_estado.pincelOmissao ? QColor(Qt::white) : ToQColor(m_estado.pincel));
    m_painter.setBackground(QColor(Qt::white));
    m_painter.setBackgroundMode(m_estado.transparente ? Qt::TransparentMode : Qt::OpaqueMode);
}

void CSuperficiePainter::Linha(int x1, int y1, int x2, int y2) {
    Aplica();
    m_painter.drawLine(x1, y1, x2, y2);
}

void CSuperficiePainter::Rectangulo(const RectDesenho& r) {
    Aplica();
    // With a thin pen the outline falls on x = right and y = bottom, so neighbouring boxes share
    // an edge line.
    m_painter.drawRect(r.left, r.top, r.Width(), r.Height());
}

void CSuperficiePainter::Texto(const QString& texto, const RectDesenho& caixa, EModoTexto modo, bool cortar) {
    Aplica();
    const int flags = flagsDe(modo) | (cortar ? 0 : Qt::TextDontClip);
    m_painter.drawText(QRect(caixa.left, caixa.top, caixa.Width(), caixa.Height()), flags, texto);
}

RectDesenho CSuperficiePainter::Mede(const QString& texto, const RectDesenho& caixa, EModoTexto modo) {
    Aplica();
    RectDesenho r = caixa;
    // Empty text takes no room, so a header line without text adds no height.
    if (texto.isEmpty()) {
        r.right = r.left;
        r.bottom = r.top;
        return r;
    }
    const QFontMetrics fm(m_painter.font(), m_painter.device());
    // The box's bottom is ignored: the text is measured from the top of a box about 16 million
    // dots tall, at least 1 wide. Only the size of the result is used, so right-aligned or centred
    // text does not move the left side.
    const QRect medido = fm.boundingRect(QRect(caixa.left, caixa.top, std::max(1, caixa.Width()), 1 << 24),
                                         flagsDe(modo) & ~(Qt::AlignVCenter | Qt::AlignBottom), texto);
    r.right = r.left + medido.width();
    r.bottom = r.top + medido.height();
    return r;
}

void CSuperficiePainter::TextoEm(int x, int y, const QString& texto) {
    Aplica();
    const QFontMetrics fm(m_painter.font(), m_painter.device());
    // drawText takes the baseline, so the ascent is added: a top of 100 with an ascent of 12 draws
    // at 112.
    m_painter.drawText(QPoint(x, y + fm.ascent()), texto);
}

int CSuperficiePainter::LarguraTexto(const QString& texto) {
    Aplica();
    return QFontMetrics(m_painter.font(), m_painter.device()).horizontalAdvance(texto);
}

MetricasFonte CSuperficiePainter::GetMetricas() {
    Aplica();
    const QFontMetrics fm(m_painter.font(), m_painter.device());
    // A negative leading becomes 0, for which Entrelinha answers half the height.
    return {fm.height(), std::max(0, fm.leading()), fm.averageCharWidth()};
}
