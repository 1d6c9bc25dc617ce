#pragma once

#include "model/print/SuperficieDesenho.h"

#include <QDateTime>

#include <functional>

class CReuniaoPlano;
class TEpoca;

// The printed meeting calendar of the plan's current hypothesis: a header (the term's title and
// subtitle, "CALENDÁRIO DAS REUNIÕES", the configuration and its duration), then one box per
// class in order of sigla with its meeting's date, time and room and its director and
// secretaries, as many boxes a page as fit below the header, and a footer with the page number
// and the time of printing. Sizes are in the surface's device units.
class CReuniaoImpressao {
public:
    CReuniaoImpressao(CReuniaoPlano& plano, const TEpoca* epoca);

    // Beginning to print on a page of that size: lists the classes and measures the header and
    // the boxes. Returns the number of pages (at least 1). A page too small for one box below the
    // header gets one box all the same.
    int Prepara(CSuperficieDesenho& dc, int largura, int altura);
    // Page p, from 1.
    void DesenhaPagina(CSuperficieDesenho& dc, int pagina);
    // The box of the class at that position of the print list (nothing outside it).
    void DesenhaTurma(int posicao, CSuperficieDesenho& dc, const RectDesenho& caixa);

    int GetTurmasPorPagina() const { return m_nTurmasPorPagina; }
    int GetNumPaginas() const { return m_nPaginas; }
    int GetAlturaCaixa() const { return m_nAlturaCaixa; }

    // The clock of the footer; the empty function restores the real one.
    static void SetRelogio(std::function<QDateTime()> relogio);

private:
    // The header's height; drawn unless only measuring.
    int Cabecalho(CSuperficieDesenho& dc, bool desenha);
    void Rodape(CSuperficieDesenho& dc, int pagina);

    CReuniaoPlano& m_Plano;
    const TEpoca* m_pEpoca;
    int m_nLargura = 0;
    int m_nAltura = 0;
    int m_nMargemV = 0;
    int m_nMargemH = 0;
    int m_nAlturaLinha = 0;
    int m_nAlturaCaixa = 0;
    int m_nTurmasPorPagina = 1;
    int m_nPaginas = 1;
};
