/*
 * Draws a whole timetable page onto a surface: header, hour column, one column per day, legend and
 * footer. DrawHorario works out the column width and row height from the page size and keeps them
 * in m_layout, where the legend and footer read them. Within a day it joins equal hours into
 * blocks and draws each block once its end is known. The caller's surface state is saved first and
 * restored last.
 */
#include "model/Epoca.h"
#include "model/TemHorario.h"
#include "model/print/DrawHelpers.h"
#include "model/print/SuperficieDesenho.h"
#include "model/print/SuperficiePainter.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {

// The page's fills, from the term's print colours.
struct Cores {
    // DrawHorario fills these by position, so their order must match its braces; without a term
    // they stay white.
    OrvoColor aulas = 0xFFFFFF;
    OrvoColor dias = 0xFFFFFF;
    OrvoColor horas = 0xFFFFFF;
    OrvoColor vazios = 0xFFFFFF;
    OrvoColor naoLectivos = 0xFFFFFF;
};

} // namespace

void TemHorario::DrawHorario(QPainter& painter, QSize pagina, bool preferencias) {
    CSuperficiePainter dc(painter);
    DrawHorario(dc, pagina, preferencias);
}

void TemHorario::DrawHorario(CSuperficieDesenho& dc, QSize pagina, bool preferencias) {
    // Held for the whole drawing, since m_layout, m_labels and m_values are members that the steps
    // below share.
    std::lock_guard lock(m_cs);
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const TEpoca* epoca = GetEpocaSaida();
    Cores cores;
    if (epoca)
        cores = {epoca->GetCorAulas(), epoca->GetCorDias(), epoca->GetCorHoras(), epoca->GetCorTemposVazios(),
                 epoca->GetCorTemposNaoLectivos()};
    auto nomeDia = [&](int d) { return epoca ? epoca->GetNomeDia(d) : QString(); };
    auto nomeHora = [&](int h) { return epoca ? epoca->GetNomeHora(h) : QString(); };
    const int W = pagina.width();
    const int H = pagina.height();

    dc.SetCaneta(3);
    dc.SetFundoTransparente(true);
    dc.SetFonte(kTimes, 9);

    const int infoH = (IsLegendaFixa() && UsaTemposNaoLectivos()) ? DrawInfo(dc) : 0;
    const int util = H - infoH;
    // Two columns more than days: the hour column and a margin of half a column on each side. A
    // width of 2100 with 5 days gives 300: hours from 150 to 450, days from 450 to 1950.
    const int colW = W / (m_nDias + 2);
    m_layout[0] = colW;
    const int cabecalho = DrawCabecalho(dc, W - colW, colW);
    dc.SetCaneta(3);
    dc.SetFonte(kTimes, 9);

    int nIntervalos = 0;
    for (int h = 1; h <= m_nHoras; ++h)
        nIntervalos += IsHoraLectiva(h) ? 0 : 1;
    const int alturaIntervalo = 2 * std::abs(PointsToLogicalHeight(dc, 8));
    const bool mostraIntervalos = UsaLegendaExtra();
    // Three rows beyond the teaching hours: half a row above the day names, the day names, and one
    // and a half below the grid. With 2600 usable, a header of 300, 8 teaching hours and two shown
    // breaks of 50, rowH is (2600 - 100 - 300) / 11 = 200 and the grid runs from 600 to 2300.
    const int linhas = m_nHoras - nIntervalos + 3;
    const int rowH =
        linhas > 0 ? (util - (mostraIntervalos ? nIntervalos * alturaIntervalo : 0) - cabecalho) / linhas : 0;
    m_layout[1] = rowH;
    const int y0 = cabecalho + rowH + rowH / 2;
    m_layout[3] = y0;
    auto alturaHora = [&](int h) {
        return IsHoraLectiva(h) ? rowH : (mostraIntervalos ? alturaIntervalo : 0);
    };
    int fundo = y0;
    for (int h = 1; h <= m_nHoras; ++h)
        fundo += alturaHora(h);

    // The hour column.
    dc.Linha(colW / 2, y0, colW / 2, fundo);
    dc.Linha(colW / 2, y0, colW + colW / 2, y0);
    dc.SetPincel(cores.horas);
    int y = y0;
    for (int h = 1; h <= m_nHoras; ++h) {
        const int hh = alturaHora(h);
        if (hh == 0)
            continue;
        dc.Linha(colW / 2, y + hh, colW + colW / 2, y + hh);
        dc.Rectangulo({colW / 2, y, colW + colW / 2, y + hh});
        dc.Texto(nomeHora(h), {colW / 2, y, colW + colW / 2, y + hh}, EModoTexto::LinhaCentrada);
        y += hh;
    }

    const int gridLeft = colW + colW / 2;
    m_layout[2] = gridLeft;
    for (int d = 1; d <= m_nDias; ++d) {
        const int x = gridLeft + (d - 1) * colW;
        // Fill and font are selected again for each day, because the previous day's blocks change
        // them.
        dc.SetPincel(cores.dias);
        dc.SetFonte(kTimes, 9);
        const RectDesenho dia{x, cabecalho + rowH / 2, x + colW, cabecalho + rowH / 2 + rowH};
        dc.Rectangulo(dia);
        dc.Texto(nomeDia(d), dia, EModoTexto::LinhaCentrada);
        dc.Linha(x, y0, x, fundo);

        // Consecutive shown hours with the same text, not empty, make one block; hidden
        // breaks are skipped, so the hours on both sides of one join.
        QString anterior;
        int topoBloco = y0;
        int horaBloco = 0;
        int k = y0;
        // Draws the block from topoBloco down to k. It reads the loop's variables by reference, so
        // it must run before anterior, topoBloco and horaBloco move to the new block and before k
        // takes in the new hour.
        auto fechaBloco = [&](bool ultimo) {
            const RectDesenho caixa{x, topoBloco, x + colW, k};
            if (!ultimo)
                dc.Linha(x, k, x + colW, k);
            if (anterior.isEmpty()) {
                // An empty block is a single hour, so horaBloco alone tells a break from an empty
                // teaching hour.
                const bool intervalo = !IsHoraLectiva(horaBloco) && mostraIntervalos;
                dc.SetPincel(intervalo ? cores.naoLectivos : cores.vazios);
                dc.Rectangulo(caixa);
                if (ultimo)
                    dc.Linha(x, k, x + colW, k);
                return;
            }
            dc.SetPincel(cores.aulas);
            dc.Rectangulo(caixa);
            if (ultimo)
                dc.Linha(x, k, x + colW, k);
            dc.SetFonte(kTimes, 8, 400);
            const int umaLinha =
                dc.Mede(QStringLiteral("Uma linha"), caixa, EModoTexto::QuebraEsquerda).Height();
            const int alturaTexto = dc.Mede(anterior, caixa, EModoTexto::QuebraEsquerda).Height();
            const int meio = (k - topoBloco) / 2;
            RectDesenho texto{x + 10, 0, x + colW - 10, 0};
            // The day's last block uses a box one line high that moves down with each line.
            if (ultimo) {
                texto.top = topoBloco + meio - alturaTexto / 2 + umaLinha;
                if (texto.top <= topoBloco)
                    texto.top = topoBloco + 10;
                texto.bottom = texto.top + umaLinha;
            } else {
                // A block from 1000 to 1400 with three lines of 30 gives a top of 1000 + 200 - 45
                // + 30 = 1185 and a bottom of 1275. The bottom stays while the top moves down 30 a
                // line, so the three lines just fit.
                texto.top = std::max(topoBloco, topoBloco + meio - alturaTexto / 2 + umaLinha);
                texto.bottom = std::min(k, topoBloco + meio + alturaTexto / 2 + umaLinha);
            }
            const int n = SetInfo(anterior, QLatin1Char('\t'));
            for (int i = 0; i < n; ++i) {
                const QString& esquerda = m_labels[i];
                const QString& direita = m_values[i];
                // The line's font shrinks a point at a time until both parts fit, down to 1 point.
                int pontos = 8;
                dc.SetFonte(kTimes, pontos, 400);
                // With colW 300 the box is 280 wide and the two parts together must fit in 260.
                while (pontos > 1 &&
                       dc.LarguraTexto(esquerda) + dc.LarguraTexto(direita) > texto.Width() - 20) {
                    --pontos;
                    dc.SetFonte(kTimes, pontos, 400);
                }
                dc.Texto(esquerda, texto, EModoTexto::QuebraEsquerda);
                dc.Texto(direita, texto, EModoTexto::QuebraDireita);
                texto.top += umaLinha;
                if (ultimo)
                    texto.bottom += umaLinha;
            }
        };
        bool primeira = true;
        for (int h = 1; h <= m_nHoras; ++h) {
            const int hh = alturaHora(h);
            if (hh == 0)
                continue;
            QString atual;
            GetTextoHora(d, h, atual, preferencias);
            if (primeira) {
                anterior = atual;
                horaBloco = h;
                primeira = false;
            } else if (!(atual == anterior && !atual.isEmpty())) {
                // Empty hours are not joined: the texts "A", "A", "", "" give one box of two hours
                // and two boxes of one.
                fechaBloco(false);
                anterior = atual;
                topoBloco = k;
                horaBloco = h;
            }
            k += hh;
        }
        if (!primeira)
            fechaBloco(true);
    }
    dc.Linha(gridLeft + m_nDias * colW, y0, gridLeft + m_nDias * colW, fundo);
    // The legend's box is filled with whatever is set here, so the last block's colour must go
    // first.
    dc.SetPincelOmissao();
    dc.SetFundoTransparente(false);

    // The legend starts half a row under the grid and ends a row above the page's foot: 2400 to
    // 2800 with the numbers above, on a page 3000 high with infoH 400.
    if (!preferencias)
        DrawLegenda(dc, util - rowH, QSize(W - colW, infoH));
    DrawRodape(dc, pagina);
    dc.SetEstado(estado);
}

int TemHorario::DrawTitulos(CSuperficieDesenho& dc, int esquerda, int direita) {
    QString texto;
    GetTituloEpoca(texto);
    dc.SetFonte(kTimes, 16);
    // The bottoms passed here give way to the measured ones: a title 60 high ends at 62 and the
    // subtitle starts at 67. The font stays changed, so the caller has to save the state.
    int fundo = dc.TextoMedido(texto, {esquerda, 2, direita, 10}, EModoTexto::QuebraCentrada,
                               EModoTexto::LinhaCentrada);
    GetSubTituloEpoca(texto);
    dc.SetFonte(kArial, 9);
    return dc.TextoMedido(texto, {esquerda, fundo + 5, direita, fundo + 13}, EModoTexto::QuebraCentrada,
                          EModoTexto::LinhaCentrada);
}

// Reads the column width and row height from m_layout, so it must run after DrawHorario has set
// them.
void TemHorario::DrawRodape(CSuperficieDesenho& dc, QSize pagina) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const CDateTime agora = GetAgora();
    const QString texto = QStringLiteral("Horário elaborado em %1/%2/%3, às %4:%5. ")
                              .arg(agora.GetDay())
                              .arg(agora.GetMonth())
                              .arg(agora.GetYear())
                              .arg(agora.GetHour(), 2, 10, QLatin1Char('0'))
                              .arg(agora.GetMinute(), 2, 10, QLatin1Char('0'));
    dc.SetFonte(kArial, 8);
    const int colW = m_layout[0];
    const int rowH = m_layout[1];
    RectDesenho caixa{colW / 2, pagina.height() - rowH / 2, pagina.width() - colW / 2, 0};
    caixa.bottom = dc.Mede(texto, caixa, EModoTexto::LinhaCentrada).bottom;
    dc.Texto(texto, caixa, EModoTexto::LinhaCentrada, false);
    dc.SetEstado(estado);
}
