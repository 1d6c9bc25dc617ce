#pragma once

#include "model/print/SuperficieDesenho.h"

class QPainter;

// A surface over a painter whose device units are the page's dots (a printer, a PDF writer,
// an image). The painter's own state is saved at construction and restored at destruction.
class CSuperficiePainter : public CSuperficieDesenho {
public:
    explicit CSuperficiePainter(QPainter& painter);
    ~CSuperficiePainter() override;

    int GetDpiY() const override;
    void Linha(int x1, int y1, int x2, int y2) override;
    void Rectangulo(const RectDesenho& r) override;
    void Texto(const QString& texto, const RectDesenho& caixa, EModoTexto modo, bool cortar = true) override;
    RectDesenho Mede(const QString& texto, const RectDesenho& caixa, EModoTexto modo) override;
    void TextoEm(int x, int y, const QString& texto) override;
    int LarguraTexto(const QString& texto) override;
    MetricasFonte GetMetricas() override;

private:
    void Aplica();

    QPainter& m_painter;
};
