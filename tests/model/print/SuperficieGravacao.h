#pragma once

#include "model/print/DrawHelpers.h"
#include "model/print/SuperficieDesenho.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

// A drawing surface that records what is drawn, with fixed font metrics: a font of p points is
// h = |PointsToLogicalHeight(dpi, p)| dots high, without external leading, and every character
// is h / 2 dots wide; wrapped texts break by width alone.
class SuperficieGravacao : public CSuperficieDesenho {
public:
    enum ETipo { OpLinha, OpRect, OpTexto, OpTextoEm };
    struct Op {
        ETipo tipo;
        RectDesenho r;
        QString texto;
        EModoTexto modo = EModoTexto::LinhaEsquerda;
        bool cortar = true;
        Estado estado;
    };

    explicit SuperficieGravacao(int dpi = 600) : m_dpi(dpi) {}

    // Whether the mode puts the text on one line (else it wraps).
    static bool NumaLinha(EModoTexto modo) {
        return modo == EModoTexto::LinhaEsquerda || modo == EModoTexto::LinhaDireita ||
               modo == EModoTexto::LinhaCentrada;
    }

    int GetDpiY() const override { return m_dpi; }
    void Linha(int x1, int y1, int x2, int y2) override {
        ops.push_back({OpLinha, {x1, y1, x2, y2}, {}, {}, true, m_estado});
    }
    void Rectangulo(const RectDesenho& r) override { ops.push_back({OpRect, r, {}, {}, true, m_estado}); }
    void Texto(const QString& texto, const RectDesenho& caixa, EModoTexto modo, bool cortar) override {
        ops.push_back({OpTexto, caixa, texto, modo, cortar, m_estado});
    }
    RectDesenho Mede(const QString& texto, const RectDesenho& caixa, EModoTexto modo) override {
        RectDesenho r = caixa;
        r.right = r.left;
        r.bottom = r.top;
        if (texto.isEmpty())
            return r;
        const bool quebra = !NumaLinha(modo);
        int linhas = 0;
        int largura = 0;
        for (const QString& p : quebra ? texto.split(QLatin1Char('\n')) : QStringList{texto}) {
            const int w = LarguraTexto(p);
            const int caixaW = std::max(1, caixa.Width());
            linhas += quebra ? std::max(1, (w + caixaW - 1) / caixaW) : 1;
            largura = std::max(largura, quebra ? std::min(w, caixaW) : w);
        }
        r.right = r.left + largura;
        r.bottom = r.top + linhas * Altura();
        return r;
    }
    void TextoEm(int x, int y, const QString& texto) override {
        ops.push_back({OpTextoEm, {x, y, x + LarguraTexto(texto), y + Altura()}, texto, {}, false, m_estado});
    }
    int LarguraTexto(const QString& texto) override {
        return static_cast<int>(texto.size()) * (Altura() / 2);
    }
    MetricasFonte GetMetricas() override { return {Altura(), 0, Altura() / 2}; }

    int Altura() const { return std::abs(PointsToLogicalHeight(m_dpi, m_estado.pontos)); }

    // The texts drawn (boxes and points), in order.
    QStringList Textos() const {
        QStringList t;
        for (const Op& op : ops)
            if (op.tipo == OpTexto || op.tipo == OpTextoEm)
                t << op.texto;
        return t;
    }
    // The texts drawn on one line in a box that cuts them: narrower than the text in its font.
    QStringList Cortados() const {
        QStringList t;
        for (const Op& op : ops) {
            const int letra = std::abs(PointsToLogicalHeight(m_dpi, op.estado.pontos)) / 2;
            if (op.tipo == OpTexto && NumaLinha(op.modo) && op.cortar &&
                op.texto.size() * letra > op.r.Width())
                t << op.texto;
        }
        return t;
    }
    const Op* PrimeiroTexto(const QString& texto) const {
        for (const Op& op : ops)
            if ((op.tipo == OpTexto || op.tipo == OpTextoEm) && op.texto == texto)
                return &op;
        return nullptr;
    }
    template <class F> int Conta(F&& f) const {
        return static_cast<int>(std::count_if(ops.begin(), ops.end(), f));
    }

    std::vector<Op> ops;

private:
    int m_dpi;
};
