#pragma once

#include "model/Palette.h"

#include <QString>

// A rectangle as the page layout counts it: right and bottom are the first x and y outside.
struct RectDesenho {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const RectDesenho&) const = default;
};

// How a text is placed in its box. The "line" modes put one line centred vertically in the
// box; the "wrap" modes break the text into lines at the box's width from the box's top. Tabs
// are expanded every 8 average characters in every mode.
enum class EModoTexto {
    LinhaCentrada,
    LinhaEsquerda,
    LinhaDireita,
    QuebraEsquerda,
    QuebraDireita,
    QuebraCentrada
};

// Character height, external leading (the extra space between lines) and average character
// width of the selected font, in device units.
struct MetricasFonte {
    int altura = 0;
    int entrelinha = 0;
    int larguraMedia = 0;
};

// The drawing surface of a printed page, in device units: the operations that the page, its
// headers and its legends use. It keeps the selected font, pen, fill and background mode, which
// a drawing saves and restores as one state. Pens are solid and black; width 0 is the thinnest.
class CSuperficieDesenho {
public:
    struct Estado {
        QString fonte = QStringLiteral("Arial");
        int pontos = 10;
        int peso = 400;
        int caneta = 0;
        bool pincelOmissao = true;
        OrvoColor pincel = 0xFFFFFF;
        bool transparente = false;
    };

    virtual ~CSuperficieDesenho() = default;

    // Vertical resolution, dots per inch.
    virtual int GetDpiY() const = 0;

    const Estado& GetEstado() const { return m_estado; }
    void SetEstado(const Estado& estado) { m_estado = estado; }
    // A font by face, size in points and weight (400 regular, 700 bold).
    void SetFonte(const QString& fonte, int pontos, int peso = 400) {
        m_estado.fonte = fonte;
        m_estado.pontos = pontos;
        m_estado.peso = peso;
    }
    void SetCaneta(int largura) { m_estado.caneta = largura; }
    void SetPincel(OrvoColor cor) {
        m_estado.pincel = cor;
        m_estado.pincelOmissao = false;
    }
    // The surface's own fill: white.
    void SetPincelOmissao() { m_estado.pincelOmissao = true; }
    void SetFundoTransparente(bool transparente) { m_estado.transparente = transparente; }

    // A line with the pen.
    virtual void Linha(int x1, int y1, int x2, int y2) = 0;
    // A rectangle outlined with the pen and filled with the fill.
    virtual void Rectangulo(const RectDesenho& r) = 0;
    // The text in the box; cut at the box's edges unless `cortar` is false.
    virtual void Texto(const QString& texto, const RectDesenho& caixa, EModoTexto modo,
                       bool cortar = true) = 0;
    // The box that the text takes: the left and top stay, the bottom is the top plus the text's
    // height at the box's width, the right the end of its widest line.
    virtual RectDesenho Mede(const QString& texto, const RectDesenho& caixa, EModoTexto modo) = 0;
    // The text with its top left corner at the point.
    virtual void TextoEm(int x, int y, const QString& texto) = 0;
    // The width of the text on one line.
    virtual int LarguraTexto(const QString& texto) = 0;
    virtual MetricasFonte GetMetricas() = 0;

    // A header line: the box's bottom is first measured at its width in the `medida` mode,
    // then the text is drawn in the measured box in the `desenho` mode. Returns that bottom.
    int TextoMedido(const QString& texto, RectDesenho caixa, EModoTexto medida, EModoTexto desenho) {
        caixa.bottom = Mede(texto, caixa, medida).bottom;
        Texto(texto, caixa, desenho);
        return caixa.bottom;
    }
    // The character height of the font, and its external leading, or half the height when
    // the font has none.
    int AlturaLinha() { return GetMetricas().altura; }
    int Entrelinha() {
        const MetricasFonte m = GetMetricas();
        return m.entrelinha != 0 ? m.entrelinha : m.altura / 2;
    }

protected:
    Estado m_estado;
};
