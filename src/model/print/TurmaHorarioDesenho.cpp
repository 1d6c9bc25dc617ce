/*
 * Supplies the parts of a class's page that TemHorario::DrawHorario calls for: the header, the
 * height to keep for the legend, and the legend itself, either fixed at the foot of the page or
 * floating at a point. DrawInfo reserves the height that DrawLegendaFixa later divides into rows,
 * so both must count rows the same way. The methods that change the surface's state restore it
 * before returning.
 */
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/print/DrawHelpers.h"
#include "model/print/SuperficieDesenho.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>

namespace {

// The class legend in two columns: siglas of the subjects without their names.
bool duasColunas(const TEpoca* epoca) {
    return epoca && epoca->GetLeg_Turmas_Sigla_Disciplina() && !epoca->GetLeg_Turmas_Nome_Disciplina();
}

} // namespace

bool TurmaHorario::IsLegendaFixa() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetLeg_Turmas_Fixa();
}

// DrawHorario gives the hours that are not teaching hours a row only when this is true.
bool TurmaHorario::UsaLegendaExtra() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetTempos_Nao_Lectivos_Turmas();
}

int TurmaHorario::DrawCabecalho(CSuperficieDesenho& dc, int largura, int colW) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const int esquerda = colW / 2;
    const int direita = colW / 2 + largura;
    int fundo = DrawTitulos(dc, esquerda, direita);
    dc.SetFonte(kArial, 8);
    fundo = dc.TextoMedido(m_pTurma ? m_pTurma->GetTitulo() : QString(),
                           {esquerda, fundo + 10, direita, fundo + 13}, EModoTexto::QuebraCentrada,
                           EModoTexto::LinhaCentrada);
    dc.SetFonte(kTimes, 10);
    // The class name and the school year share one line: with fundo at 200 both start at 250, and
    // the bottom passed, 268, gives way to the measured one. The bottom returned is where
    // DrawHorario starts to lay out the grid.
    const int topo = fundo + 50;
    dc.TextoMedido(QStringLiteral("Turma : ") + GetNome(), {esquerda, topo, direita, fundo + 68},
                   EModoTexto::QuebraEsquerda, EModoTexto::LinhaEsquerda);
    fundo = dc.TextoMedido(GetTextoPeriodo(QStringLiteral("Ano Letivo : ")),
                           {2 * largura / 3, topo, direita, fundo + 68}, EModoTexto::QuebraDireita,
                           EModoTexto::LinhaDireita);
    dc.SetEstado(estado);
    return fundo;
}

// Only measures. The rows come from the owner's maximum, not from this class's own subjects. With
// a height of 40, a leading of 10 and 9 entries in two columns, (9 + 1) / 2 = 5 rows of 61 plus 20
// + 40 + 7 make 372; the part beyond the rows leaves room for the director's line.
int TurmaHorario::DrawInfo(CSuperficieDesenho& dc) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetFonte(kArial, 10, 700);
    const int tmH = dc.AlturaLinha();
    const int lead = dc.Entrelinha();
    dc.SetEstado(estado);
    const int linha = tmH + 2 * lead + 1;
    int n = m_pOwner ? m_pOwner->GetMaxValorTurma() : 0;
    if (duasColunas(GetEpoca()))
        n = (n + 1) / 2;
    return n * linha + 2 * lead + tmH + 7;
}

void TurmaHorario::DrawLegenda(CSuperficieDesenho& dc, int topo, QSize extensao) {
    const TEpoca* epoca = GetEpoca();
    if (!epoca || !epoca->GetLegenda_Turmas())
        return;
    // Set by DrawHorario before it calls here.
    const int colW = m_layout[0];
    if (IsLegendaFixa())
        DrawLegendaFixa(dc, {colW / 2, topo, colW / 2 + extensao.width(), topo + extensao.height()},
                        extensao.width());
    else
        DrawLegendaFlutuante(dc);
}

void TurmaHorario::DrawLegendaFixa(CSuperficieDesenho& dc, const RectDesenho& bloco, int largura) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const int L = bloco.left;
    const int T = bloco.top;
    const int R = bloco.right;
    const int B = bloco.bottom;
    const bool duas = duasColunas(GetEpoca());
    dc.SetFonte(kArial, 8, 400);
    const int n = SetInfo(GetTextoDiscs(), QLatin1Char('\t'));
    int maxEsquerda = 0;
    for (int i = 0; i < n; ++i)
        maxEsquerda = std::max(maxEsquerda, dc.LarguraTexto(m_labels[i]));
    int aveW = dc.GetMetricas().larguraMedia;
    dc.SetCaneta(3);
    dc.Rectangulo(bloco);

    int cabeca = 0;
    if (m_pDirector) {
        const QString rotulo = QStringLiteral("Diretor Turma");
        dc.SetFonte(kArial, 10, 700);
        const MetricasFonte m = dc.GetMetricas();
        // From here on the bold font's width also sets the margins of the legend's columns.
        aveW = m.larguraMedia;
        const int esquerda = L + 5 * aveW;
        const int direita = esquerda + dc.LarguraTexto(rotulo) + 5 * aveW;
        const int h =
            dc.Mede(rotulo, {esquerda, T, direita, T + m.altura}, EModoTexto::LinhaEsquerda).Height();
        cabeca = h + 4;
        dc.Texto(rotulo, {esquerda, T, direita, T + cabeca}, EModoTexto::LinhaEsquerda);
        dc.Texto(m_pDirector->GetNome(), {direita + 5 * aveW, T, R, T + cabeca}, EModoTexto::LinhaEsquerda);
        DrawLine(dc, L, T + cabeca, R, T + cabeca, 1);
    }

    int linhas = m_pOwner ? m_pOwner->GetMaxValorTurma() : 0;
    if (duas)
        linhas = (linhas + 1) / 2;
    const int topo = T + cabeca;
    // The rows share equally what the director's line leaves: 328 over 5 rows gives 65, and the 3
    // left over stay under the last row. Without rows there is no division.
    const int passo = linhas > 0 ? (B - topo) / linhas : 0;
    for (int k = 1; k < linhas; ++k)
        DrawLine(dc, L, topo + k * passo, R, topo + k * passo, 1);

    dc.SetFonte(kArial, 8, 400);
    // The separator stands 5 average widths past the widest label. With L 150, aveW 10 and
    // maxEsquerda 80, labels start at 160, the line is at 280 and values start at 290.
    DrawLine(dc, L + 5 * aveW + maxEsquerda, topo, L + 5 * aveW + maxEsquerda, B, 1);
    const int meio = L + largura / 2;
    if (duas) {
        DrawLine(dc, meio, topo, meio, B, 2);
        DrawLine(dc, meio + 5 * aveW + maxEsquerda, topo, meio + 5 * aveW + maxEsquerda, B, 1);
    }
    for (int j = 0; j < n && j < linhas; ++j) {
        const int y = topo + j * passo;
        dc.Texto(m_labels[j], {L + aveW, y, L + 5 * aveW + maxEsquerda, y + passo},
                 EModoTexto::LinhaEsquerda);
        dc.Texto(m_values[j], {L + 6 * aveW + maxEsquerda, y, R, y + passo}, EModoTexto::LinhaEsquerda);
    }
    if (duas) {
        // The right column goes on where the left one ended: with 5 rows, entry 7 lands in its row
        // 2, counted from 0.
        for (int j = linhas; j < n; ++j) {
            const int y = topo + (j - linhas) * passo;
            dc.Texto(m_labels[j], {meio + aveW, y, meio + 5 * aveW + maxEsquerda, y + passo},
                     EModoTexto::LinhaEsquerda);
            dc.Texto(m_values[j], {meio + 6 * aveW + maxEsquerda, y, R, y + passo},
                     EModoTexto::LinhaEsquerda);
        }
    }
    dc.SetEstado(estado);
}

void TurmaHorario::DrawLegendaFlutuante(CSuperficieDesenho& dc) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetFonte(kArial, 8);
    const MetricasFonte m = dc.GetMetricas();
    const int tmH = m.altura;
    const int lead = dc.Entrelinha();
    const int aveW = m.larguraMedia;
    const int n = SetInfo(GetTextoDiscs(), QLatin1Char('\t'));
    int maxL = 0;
    int maxR = 0;
    for (int i = 0; i < n; ++i) {
        maxL = std::max(maxL, dc.LarguraTexto(m_labels[i]));
        maxR = std::max(maxR, dc.LarguraTexto(m_values[i]));
    }
    const QPoint p = GetPontoLegenda();
    dc.SetCaneta(3);
    // Drawn after the grid, so the filled box covers what lies under it. With a height of 30, a
    // leading of 15 and 4 entries it is 45 * 5 = 225 high, and the lines start 30, 75, 120 and 165
    // below its top. The widest right part ends at the box's edge.
    dc.Rectangulo({p.x(), p.y(), p.x() + 5 * aveW + maxL + maxR, p.y() + (tmH + lead) * (n + 1)});
    int ty = p.y() + 2 * lead;
    for (int i = 0; i < n; ++i) {
        dc.TextoEm(p.x() + aveW, ty, m_labels[i]);
        dc.TextoEm(p.x() + 5 * aveW + maxL, ty, m_values[i]);
        ty += tmH + lead;
    }
    dc.SetEstado(estado);
}
