#pragma once

#include <QImage>

// The thirteen bitmaps that the timetable cells and the class timetable window draw, loaded
// once from the program's resources and scaled to the screen. The ids are their resource
// numbers; the transparent ones carry an alpha channel.
enum EBitmapPartilhado {
    BMP_PROIBIDO = 190,
    BMP_PROIBIDO_SEL = 216,
    BMP_ESCOLHA1 = 200,
    BMP_ESCOLHA2 = 201,
    BMP_ESCOLHA3 = 202,
    BMP_ESCOLHA1_SEL = 217,
    BMP_ESCOLHA2_SEL = 218,
    BMP_ESCOLHA3_SEL = 219,
    BMP_AULA_FIXA = 353,        // transparent
    BMP_VARIAS_AULAS = 220,     // transparent
    BMP_VARIAS_AULAS_SEL = 221, // transparent
    BMP_RESERVA = 222,
    BMP_RESERVA_SEL = 223,
};

// Loads and scales the thirteen bitmaps in their order (the main window's construction).
void LoadSharedBitmaps();
// Frees them (the main window's destruction).
void FreeSharedBitmaps();
// The loaded bitmap of that id; a null image before loading or for another id.
const QImage& GetSharedBitmap(int id);
// Replaces the image by a copy scaled by the screen's scale (GetDpiScale), or by `escala`
// percent: width x escala / 100 by height x escala / 100, smoothly.
void ScaleBitmapForDpi(QImage& bitmap);
void ScaleBitmapForDpi(QImage& bitmap, int escala);
