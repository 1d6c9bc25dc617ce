/*
 * Holds the scaling arithmetic and the line and frame drawing shared by the output code. Every
 * scaling function here ends in MulDiv, so they all round alike, and the versions without a dpi
 * argument take the resolution from the screen or the surface.
 */
#include "model/print/DrawHelpers.h"

#include "model/Palette.h"
#include "model/print/SuperficieDesenho.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QScreen>

#include <cstdint>

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const std::int64_t produto = static_cast<std::int64_t>(a) * b;
    // The sign is set aside and the division done on magnitudes, since integer division truncates
    // towards zero. Adding q / 2 then rounds halves outwards: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and
    // -7 gives -4.
    const bool negativo = (produto < 0) != (c < 0);
    const std::int64_t p = produto < 0 ? -produto : produto;
    const std::int64_t q = c < 0 ? -static_cast<std::int64_t>(c) : c;
    const std::int64_t r = (p + q / 2) / q;
    return static_cast<int>(negativo ? -r : r);
}

int GetScreenDpi() {
    // The cast yields null without an application object or with a console-only one, where there
    // is no screen to ask.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

int ScaleForDpi(int n, int dpi) {
    return MulDiv(n, dpi, 96);
}

int ScaleForDpi(int n) {
    return ScaleForDpi(n, GetScreenDpi());
}

int GetDpiScale(int dpi) {
    return ScaleForDpi(100, dpi);
}

int GetDpiScale() {
    return ScaleForDpi(100);
}

int PointsToLogicalHeight(int dpiY, int points) {
    // 12 points at 96 dpi give -16.
    return MulDiv(-points, dpiY, 72);
}

int PointsToLogicalHeight(const CSuperficieDesenho& dc, int points) {
    return PointsToLogicalHeight(dc.GetDpiY(), points);
}

void DrawCellFrame(QPainter& painter, QRect& rect, bool raised) {
    rect.adjust(-1, -1, 1, 1);
    const int left = rect.x();
    const int top = rect.y();
    // One past the last pixel, unlike QRect::right(), hence the right - 1 and bottom - 1 below.
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    const QPen anterior = painter.pen();
    const QPen preto(QColor(Qt::black), 1);
    const QPen branco(ToQColor(GetPaletteExtraColor()), 1);
    painter.setPen(raised ? branco : preto);
    painter.drawLine(left, top, right - 1, top);
    painter.drawLine(left, top, left, bottom - 1);
    painter.setPen(raised ? preto : branco);
    painter.drawLine(left, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(right - 1, bottom - 1, right - 1, top);
    painter.setPen(anterior);
}

void DrawLine(QPainter& painter, int x1, int y1, int x2, int y2, int width) {
    if (width == 0) {
        painter.drawLine(x1, y1, x2, y2);
        return;
    }
    const QPen anterior = painter.pen();
    painter.setPen(QPen(QColor(Qt::black), width, Qt::SolidLine));
    painter.drawLine(x1, y1, x2, y2);
    painter.setPen(anterior);
}

void DrawLine(CSuperficieDesenho& dc, int x1, int y1, int x2, int y2, int width) {
    if (width == 0) {
        dc.Linha(x1, y1, x2, y2);
        return;
    }
    // Only the pen width is saved, as nothing else of the surface's state changes.
    const int anterior = dc.GetEstado().caneta;
    dc.SetCaneta(width);
    dc.Linha(x1, y1, x2, y2);
    dc.SetCaneta(anterior);
}
