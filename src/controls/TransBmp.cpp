/*
 * Draws a picture with its background colour left out; the masked copy and the cached size are
 * made on first use, and SetBitmap clears both so that they are rebuilt from the new picture.
 */
#include "controls/TransBmp.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

void CTransBmp::SetBitmap(const QPixmap& imagem) {
    m_Imagem = imagem;
    m_Mascarada = QPixmap();
    m_nLargura = m_nAltura = 0;
}

void CTransBmp::DrawTransparent(QPainter& p, int x, int y) {
    if (m_Imagem.isNull())
        return;
    if (m_Mascarada.isNull()) {
        const QImage imagem = m_Imagem.toImage();
        m_Mascarada = m_Imagem;
        m_Mascarada.setMask(
            QBitmap::fromImage(imagem.createMaskFromColor(imagem.pixel(0, 0), Qt::MaskInColor)));
    }
    p.drawPixmap(x, y, m_Mascarada);
}

int CTransBmp::GetWidth() {
    if (m_nLargura == 0 || m_nAltura == 0) {
        m_nLargura = m_Imagem.width();
        m_nAltura = m_Imagem.height();
    }
    return m_nLargura;
}

int CTransBmp::GetHeight() {
    GetWidth();
    return m_nAltura;
}
