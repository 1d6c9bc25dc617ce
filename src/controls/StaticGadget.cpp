/*
 * Paints a captioned grey box at its stored rectangle moved by the given offsets, restoring the
 * painter's state afterwards.
 */
#include "controls/StaticGadget.h"

#include "model/print/DrawHelpers.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>

TStaticGadget::TStaticGadget(const QString& caption, int x, int y, int width, int height)
    : m_sCaption(caption), m_Rect(x, y, width, height) {}

void TStaticGadget::Draw(QPainter& painter, int dx, int dy) const {
    const QRect rect = m_Rect.translated(dx, dy);
    // Keeps the caption clear of the frame: a 100 x 20 box leaves 96 x 16 for text.
    const QRect texto = rect.adjusted(2, 2, -2, -2);
    painter.save();
    const int dpiY = painter.device() ? painter.device()->logicalDpiY() : 96;
    QFont fonte(QStringLiteral("Arial"));
    // Negated because setPixelSize needs a positive height; without a device 96 dpi is assumed.
    fonte.setPixelSize(-PointsToLogicalHeight(dpiY, 8));
    fonte.setWeight(QFont::Medium);
    fonte.setStyleHint(QFont::SansSerif);
    painter.setFont(fonte);
    const QColor cinzento(192, 192, 192);
    painter.fillRect(rect, cinzento);
    painter.setPen(QColor(Qt::black));
    painter.drawText(texto, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextExpandTabs, m_sCaption);
    painter.setPen(QPen(cinzento, 1));
    QRect moldura = rect.adjusted(1, 1, -1, -1);
    DrawCellFrame(painter, moldura, true);
    painter.restore();
}
