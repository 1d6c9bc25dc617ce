#pragma once

#include <QString>

class CSuperficieDesenho;
class QPainter;
class QRect;

// Drawing helpers that every window, print and report routine shares.

// The two typefaces of the printed timetables and their legends.
inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kArial = QStringLiteral("Arial");

// a x b / c in 64 bits, rounded to the nearest integer (halves away from zero); -1 when c is 0.
int MulDiv(int a, int b, int c);

// n x (pixels per logical inch) / 96: sizes of 96-dpi designs at the screen's resolution.
int ScaleForDpi(int n);
int ScaleForDpi(int n, int dpi);
// The screen's scale in percent: 100 at 96 dpi, 125 at 120, 150 at 144.
int GetDpiScale();
int GetDpiScale(int dpi);
// The screen's horizontal pixels per logical inch; 96 without a screen.
int GetScreenDpi();

// The negative character height that a font of that size in points is made with on a surface
// of that vertical resolution: -MulDiv(points, dpi, 72).
int PointsToLogicalHeight(int dpiY, int points);
int PointsToLogicalHeight(const CSuperficieDesenho& dc, int points);

// A three-dimensional frame around the cell, which first grows by 1 on every side: raised, white
// top and left edges and black bottom and right ones; sunken, the other way round. The
// painter's pen is left as it was.
void DrawCellFrame(QPainter& painter, QRect& rect, bool raised);

// A line; width 0 uses the selected pen, any other width a solid black pen of that width for
// this line only, the selected pen coming back afterwards.
void DrawLine(QPainter& painter, int x1, int y1, int x2, int y2, int width);
void DrawLine(CSuperficieDesenho& dc, int x1, int y1, int x2, int y2, int width);
