/*
 * Draws a room's timetable page around the grid: the header, the height of the legend block and
 * the legend, fixed or floating. Both legend forms take their rows from GetTextoTurmas, split by
 * SetInfo into m_labels and m_values, which must be filled before they are measured or drawn. Two
 * independent epoch options decide whether the labels, the values or both appear.
 */
#include "model/Epoca.h"
#include "model/SalaHorario.h"
#include "model/print/DrawHelpers.h"
#include "model/print/SuperficieDesenho.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>

bool SalaHorario::IsLegendaFixa() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetLeg_Salas_Fixa();
}

bool SalaHorario::UsaLegendaExtra() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetTempos_Nao_Lectivos_Salas();
}

int SalaHorario::DrawCabecalho(CSuperficieDesenho& dc, int largura, int colW) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const int esquerda = colW / 2;
    // With colW 100 and largura 900 the area runs from 50 to 950: the room's name has the left
    // half, up to 500, and the period starts at 650.
    const int direita = colW / 2 + largura;
    int fundo = DrawTitulos(dc, esquerda, direita);
    dc.SetFonte(kTimes, 10);
    const int topo = fundo + 60;
    dc.TextoMedido(QStringLiteral("Sala : ") + GetNome(),
                   {esquerda, topo, esquerda + largura / 2, fundo + 18}, EModoTexto::QuebraEsquerda,
                   EModoTexto::LinhaEsquerda);
    fundo = dc.TextoMedido(GetTextoPeriodo(QStringLiteral("Ano Letivo : ")),
                           {esquerda + 2 * largura / 3, topo, direita, fundo + 18}, EModoTexto::QuebraDireita,
                           EModoTexto::LinhaDireita);
    dc.SetEstado(estado);
    return fundo;
}

// Only measures: it selects the bold font, reads its metrics and restores the state before working
// out the height.
int SalaHorario::DrawInfo(CSuperficieDesenho& dc) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetFonte(kArial, 10, 700);
    const int tmH = dc.AlturaLinha();
    const int lead = dc.Entrelinha();
    dc.SetEstado(estado);
    // The owner's maximum is spread over two columns and rounded up, so 7 entries need 4 rows.
    // Without an owner there are no rows and just the margin of 6 remains.
    const int linhas = ((m_pOwner ? m_pOwner->GetMaxValorSala() : 0) + 1) / 2;
    return linhas * (tmH + 2 * lead + 1) + 6;
}

// Draws nothing without an epoch or with the room legend switched off. Otherwise it picks the
// fixed or the floating form; the floating one finds its own position and ignores topo and
// extensao.
void SalaHorario::DrawLegenda(CSuperficieDesenho& dc, int topo, QSize extensao) {
    const TEpoca* epoca = GetEpoca();
    if (!epoca || !epoca->GetLegenda_Salas())
        return;
    const int colW = m_layout[0];
    if (IsLegendaFixa())
        DrawLegendaFixa(dc, {colW / 2, topo, colW / 2 + extensao.width(), topo + extensao.height()},
                        extensao.width());
    else
        DrawLegendaFlutuante(dc);
}

void SalaHorario::DrawLegendaFixa(CSuperficieDesenho& dc, const RectDesenho& bloco, int largura) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const TEpoca* epoca = GetEpocaSaida();
    const bool codigos = epoca && epoca->GetLeg_Salas_Codigo_Docente();
    const bool nomes = epoca && epoca->GetLeg_Salas_Nome_Docente();
    const int L = bloco.left;
    const int T = bloco.top;
    const int R = bloco.right;
    const int B = bloco.bottom;
    dc.SetCaneta(3);
    dc.Rectangulo(bloco);
    dc.SetFonte(kArial, 8, 400);
    const int aveW = dc.GetMetricas().larguraMedia;
    QString texto;
    GetTextoTurmas(texto);
    const int n = SetInfo(texto, QLatin1Char('\t'));
    int maxEsquerda = 0;
    for (int i = 0; i < n; ++i)
        maxEsquerda = std::max(maxEsquerda, dc.LarguraTexto(m_labels[i]));
    // The label column is as wide as the longest label plus ten average characters, which leaves
    // five on either side of the text's limit and the dividing line.
    const int rotulo = maxEsquerda + 10 * aveW;
    const int linhas = ((m_pOwner ? m_pOwner->GetMaxValorSala() : 0) + 1) / 2;
    int passo = 0;
    // Rules are drawn only between rows, so a single row gets none and takes the whole height.
    // Treating the cases apart also avoids dividing by 0 when there are no rows.
    if (linhas >= 2) {
        passo = (B - T) / linhas;
        for (int k = 1; k < linhas; ++k)
            DrawLine(dc, L, T + k * passo, R, T + k * passo, 1);
    } else if (linhas == 1) {
        passo = B - T;
    }
    const int meio = L + largura / 2;
    DrawLine(dc, L + rotulo, T, L + rotulo, B, 1);
    DrawLine(dc, meio, T, meio, B, 2);
    DrawLine(dc, meio + rotulo, T, meio + rotulo, B, 1);
    // Draws entry j in one half of the block. Labels end five average characters before the
    // dividing line and values start five after it, so the two never touch.
    auto linha = [&](int j, int y, int esquerda, int direita) {
        if (codigos)
            dc.Texto(m_labels[j], {esquerda, y, esquerda + rotulo - 5 * aveW, y + passo},
                     EModoTexto::LinhaDireita);
        if (nomes)
            dc.Texto(m_values[j], {esquerda + rotulo + 5 * aveW, y, direita, y + passo},
                     EModoTexto::LinhaEsquerda);
    };
    int j = 0;
    for (; j < linhas && j < n; ++j)
        linha(j, T + j * passo, L, meio);
    // j continues where the left column stopped while i restarts at the top: with 7 entries and 4
    // rows, entries 0 to 3 go left and 4 to 6 go right.
    for (int i = 0; j < n; ++j, ++i)
        linha(j, T + i * passo, meio, R);
    dc.SetEstado(estado);
}

void SalaHorario::DrawLegendaFlutuante(CSuperficieDesenho& dc) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const TEpoca* epoca = GetEpocaSaida();
    dc.SetFonte(kArial, 8, 400);
    const MetricasFonte m = dc.GetMetricas();
    const int tmH = m.altura;
    const int lead = dc.Entrelinha();
    const int aveW = m.larguraMedia;
    QString texto;
    GetTextoTurmas(texto);
    const int n = SetInfo(texto, QLatin1Char('\t'));
    int maxL = 0;
    int maxR = 0;
    for (int i = 0; i < n; ++i) {
        maxL = std::max(maxL, dc.LarguraTexto(m_labels[i]));
        maxR = std::max(maxR, dc.LarguraTexto(m_values[i]));
    }
    // The frame's size follows from the widest label and value and from n + 1 rows, the spare one
    // giving space above and below the text.
    const QPoint p = GetPontoLegenda();
    dc.SetCaneta(3);
    dc.Rectangulo({p.x(), p.y(), p.x() + maxL + 10 * aveW + maxR, p.y() + (tmH + lead) * (n + 1)});
    int ty = p.y() + tmH / 2;
    for (int i = 0; i < n; ++i) {
        // The options hide text without moving anything: values keep their position past the
        // widest label, and ty advances for each entry, even when neither part is drawn.
        if (epoca && epoca->GetLeg_Salas_Codigo_Docente())
            dc.TextoEm(p.x() + aveW, ty, m_labels[i]);
        if (epoca && epoca->GetLeg_Salas_Nome_Docente())
            dc.TextoEm(p.x() + maxL + 5 * aveW, ty, m_values[i]);
        ty += tmH + lead;
    }
    dc.SetEstado(estado);
}
