/*
 * Paints small pictures with QPainter and keeps each one in a cache under its number. Imagem calls
 * Desenha only for a number not yet in the cache; Desenha picks the shapes, and Pasta, Folha and
 * Faisca paint the parts that several pictures share. Pixmaps need a running GUI application, and
 * the cache has no lock, so calls belong on the GUI thread.
 */
#include "controls/ImagensLista.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

void Pasta(QPainter& p, bool aberta) {
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(240, 200, 80));
    // The tab goes first, so that the body painted next covers its lower edge.
    p.drawRect(1, 3, 6, 2);
    if (aberta) {
        // The back is 2 pixels narrower than the closed folder, leaving room on the right for the
        // slanted front, which is painted over it.
        p.drawRect(1, 4, 12, 10);
        QPolygon frente;
        frente << QPoint(3, 7) << QPoint(15, 7) << QPoint(13, 14) << QPoint(1, 14);
        p.setBrush(QColor(255, 225, 120));
        p.drawPolygon(frente);
    } else {
        p.drawRect(1, 4, 14, 10);
    }
}

void Folha(QPainter& p, bool linhas) {
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 14);
    if (linhas) {
        p.setPen(QColor(60, 90, 170));
        for (int y = 4; y <= 12; y += 2)
            p.drawLine(5, y, 11, y);
    }
}

// A four-pointed star around (12, 12), in the lower right corner. It must be painted after the
// base picture to lie on top; its tips at 16 fall outside the pixmap and are cut off.
void Faisca(QPainter& p) {
    p.setPen(QColor(200, 0, 0));
    p.setBrush(QColor(255, 60, 0));
    QPolygon estrela;
    estrela << QPoint(12, 8) << QPoint(13, 11) << QPoint(16, 12) << QPoint(13, 13) << QPoint(12, 16)
            << QPoint(11, 13) << QPoint(8, 12) << QPoint(11, 11);
    p.drawPolygon(estrela);
}

QPixmap Desenha(int numero) {
    QPixmap pix(16, 16);
    // A new pixmap's contents are undefined, so it must be cleared before anything is painted.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    switch (numero) {
    case 203:
        Pasta(p, false);
        break;
    case 204:
        Pasta(p, true);
        break;
    case 448:
        Pasta(p, false);
        Faisca(p);
        break;
    case 215:
        Folha(p, true);
        break;
    case 296:
        Folha(p, false);
        break;
    case 272:
        Folha(p, false);
        Faisca(p);
        break;
    case 282:
        p.setPen(QColor(40, 40, 120));
        p.setBrush(QColor(90, 120, 220));
        p.drawEllipse(2, 2, 5, 5);
        p.drawRect(1, 8, 7, 7);
        p.setBrush(QColor(60, 170, 90));
        p.drawEllipse(9, 3, 5, 5);
        p.drawRect(8, 9, 7, 6);
        break;
    case 415:
    // Both numbers share one drawing and differ only in the fill colour.
    case 434:
        p.setPen(QColor(90, 50, 10));
        p.setBrush(numero == 415 ? QColor(170, 110, 50) : QColor(120, 160, 200));
        p.drawRect(3, 1, 10, 14);
        p.setBrush(QColor(250, 220, 60));
        p.drawEllipse(10, 8, 2, 2);
        break;
    case 163:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 14, 13);
        p.fillRect(2, 3, 13, 3, QColor(200, 40, 40));
        p.setPen(QColor(120, 120, 120));
        for (int x = 4; x <= 12; x += 4)
            p.drawLine(x, 7, x, 14);
        p.drawLine(2, 10, 14, 10);
        break;
    default:
        // An unknown number gets a grey square, which is cached like any other picture.
        p.fillRect(2, 2, 12, 12, Qt::gray);
        break;
    }
    return pix;
}

} // namespace

QPixmap CImagensLista::Imagem(int numero) {
    static QHash<int, QPixmap> cache;
    auto it = cache.find(numero);
    if (it == cache.end())
        it = cache.insert(numero, Desenha(numero));
    return *it;
}
