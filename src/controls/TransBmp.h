#pragma once

#include <QPixmap>

class QPainter;

// A picture drawn with every pixel of its top-left pixel's colour left out (the mark of a fixed
// lesson in the timetable cells).
class CTransBmp {
public:
    CTransBmp() = default;
    explicit CTransBmp(const QPixmap& imagem) : m_Imagem(imagem) {}

    void SetBitmap(const QPixmap& imagem);
    const QPixmap& GetBitmap() const { return m_Imagem; }
    void DrawTransparent(QPainter& p, int x, int y);
    int GetWidth();
    int GetHeight();

private:
    QPixmap m_Imagem;
    // The picture with its mask, made when first drawn.
    QPixmap m_Mascarada;
    int m_nLargura = 0;
    int m_nAltura = 0;
};
