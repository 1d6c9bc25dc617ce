/*
 * Checks the DPI arithmetic, the line and frame helpers that must hand the caller's pen back, and
 * the store of shared bitmaps. Drawing is tested on real images by reading pixels, and line
 * drawing on the recording surface too. The bitmaps are shared state: they are loaded, fetched by
 * id and freed within one test.
 */
#include "../SaidasFixture.h"
#include "SuperficieGravacao.h"

#include "model/print/DrawHelpers.h"
#include "model/print/SharedBitmaps.h"

#include <QImage>
#include <QPainter>

namespace {

TEST(DrawHelpers, DpiScaleAndPointHeights) {
    // The scale is a percentage of 96 dpi: 120 * 100 / 96 = 125.
    EXPECT_EQ(GetDpiScale(96), 100);
    EXPECT_EQ(GetDpiScale(120), 125);
    EXPECT_EQ(GetDpiScale(144), 150);
    EXPECT_EQ(ScaleForDpi(40, 120), 50);
    // A point is 1/72 inch: 10 * 96 / 72 = 13.3 gives -13, and 8 * 600 / 72 = 66.7 gives -67.
    EXPECT_EQ(PointsToLogicalHeight(96, 10), -13);
    EXPECT_EQ(PointsToLogicalHeight(600, 8), -67);
    EXPECT_EQ(MulDiv(5, 3, 2), 8) << "halves round away from zero";
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);
    // A zero divisor is answered with -1 instead of dividing.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    QImage bitmap(40, 40, QImage::Format_ARGB32);
    bitmap.fill(Qt::red);
    ScaleBitmapForDpi(bitmap, GetDpiScale(120));
    EXPECT_EQ(bitmap.size(), QSize(50, 50));
}

TEST(DrawHelpers, DrawLinePutsThePreviousPenBack) {
    EnsureGuiApp();
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QPen caneta(QColor(Qt::blue), 5, Qt::DashLine);
    p.setPen(caneta);
    DrawLine(p, 0, 10, 19, 10, 2);
    EXPECT_EQ(p.pen(), caneta);
    DrawLine(p, 0, 15, 19, 15, 0);
    EXPECT_EQ(p.pen(), caneta);
    p.end();
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::black)) << "width 2 draws in black";

    SuperficieGravacao dc;
    dc.SetCaneta(3);
    DrawLine(dc, 0, 0, 10, 0, 2);
    // The recorded line holds the pen it was drawn with, 2, while the surface itself is back at 3.
    EXPECT_EQ(dc.ops.back().estado.caneta, 2);
    EXPECT_EQ(dc.GetEstado().caneta, 3);
}

TEST(DrawHelpers, CellFrameGrowsTheCellAndRestoresThePen) {
    EnsureGuiApp();
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QPainter p(&img);
    const QPen caneta(QColor(Qt::green));
    p.setPen(caneta);
    QRect celula(5, 5, 10, 10);
    DrawCellFrame(p, celula, true);
    EXPECT_EQ(p.pen(), caneta);
    p.end();
    // The caller's rectangle is changed, one pixel out on each side, so its last pixel is 4 + 12 -
    // 1 = 15.
    EXPECT_EQ(celula, QRect(4, 4, 12, 12));
    EXPECT_EQ(img.pixelColor(4, 4), QColor(Qt::white)) << "raised: light top left";
    EXPECT_EQ(img.pixelColor(15, 15), QColor(Qt::black));
}

TEST(DrawHelpers, SharedBitmapsLoadInTheirSizes) {
    EnsureGuiApp();
    LoadSharedBitmaps();
    // Expected sizes follow the machine's scale, rounded down: at 125 a width of 55 becomes 68.
    const int escala = GetDpiScale();
    for (int id : {190, 216, 200, 201, 202, 217, 218, 219, 222, 223})
        EXPECT_EQ(GetSharedBitmap(id).size(), QSize(55 * escala / 100, 30 * escala / 100)) << id;
    EXPECT_EQ(GetSharedBitmap(353).size(), QSize(16 * escala / 100, 16 * escala / 100));
    EXPECT_EQ(GetSharedBitmap(220).size(), QSize(12 * escala / 100, 10 * escala / 100));
    EXPECT_TRUE(GetSharedBitmap(353).hasAlphaChannel());
    EXPECT_TRUE(GetSharedBitmap(999).isNull());
    FreeSharedBitmaps();
    EXPECT_TRUE(GetSharedBitmap(190).isNull());
}

} // namespace
