/*
 * Draws a teacher's timetable page around the grid: the header, the height needed for the legend
 * block and the legend itself, either fixed in a ruled block or floating in its own box. Both
 * legends split GetTextoHorasApoio with SetInfo and then read the rows from m_labels and m_values,
 * so no other SetInfo call may come between. The epoch's options decide which hours are shown and
 * how they are added up. The drawing methods restore the surface state they found.
 */
#include "model/Categ.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/print/DrawHelpers.h"
#include "model/print/SuperficieDesenho.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>

bool ProfessorHorario::IsLegendaFixa() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetLeg_Docentes_Fixa();
}

bool ProfessorHorario::UsaLegendaExtra() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetTempos_Nao_Lectivos_Docentes();
}

// The support grid is a fallback: it is asked only when the main grid has nothing for the hour and
// preferences were not requested. The result tells whether any text was found.
bool ProfessorHorario::GetTextoHora(int dia, int hora, QString& text, bool preferencias) const {
    m_pGrelha->GetTextoHora(dia, hora, text, preferencias);
    if (text.isEmpty() && !preferencias)
        m_pGrelhaApoio->GetTextoHora(dia, hora, text, false);
    return !text.isEmpty();
}

double ProfessorHorario::GetHorasLectivas() const {
    return (m_pProfessor ? m_pProfessor->GetHorasContratadas() : 0.0) + GetHorasExtra();
}

// Sums the hours of each kind of support the epoch defines; without an epoch the loop does not run
// and the total is 0.
double ProfessorHorario::GetTotalHorasApoio() const {
    const TEpoca* epoca = GetEpocaSaida();
    double total = 0.0;
    for (int i = 0; epoca && i < epoca->GetNumHorasExtra(); ++i)
        total += GetHorasApoio(epoca->GetChaveHoraExtraAt(i));
    return total;
}

// Lays out the header from top to bottom, each row starting below the bottom measured for the one
// before. The result is the bottom of the category row, from which the caller can go on.
int ProfessorHorario::DrawCabecalho(CSuperficieDesenho& dc, int largura, int colW) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const TEpoca* epoca = GetEpoca();
    const int esquerda = colW / 2;
    const int direita = colW / 2 + largura;
    int fundo = DrawTitulos(dc, esquerda, direita);
    dc.SetFonte(kArial, 9);
    fundo = dc.TextoMedido(GetTextoPeriodo(QStringLiteral("Ano Letivo : ")),
                           {esquerda, fundo + 15, direita, fundo + 13}, EModoTexto::QuebraCentrada,
                           EModoTexto::LinhaCentrada);

    dc.SetFonte(kTimes, 10);
    int topo = fundo + 30;
    dc.TextoMedido(QStringLiteral("Número : ") + (m_pProfessor ? m_pProfessor->GetCodigo() : QString()),
                   {esquerda, topo, colW + colW / 2, fundo + 18}, EModoTexto::QuebraEsquerda,
                   EModoTexto::LinhaEsquerda);
    const bool legenda = epoca && epoca->GetLegenda_Docentes();
    const bool efectivas = epoca && epoca->GetHoras_Efectivas();
    // The label follows two options, but the extra hours are added whenever efectivas is set,
    // whichever label was chosen.
    QString texto =
        legenda ? (efectivas ? QStringLiteral("Horas Lectivas: ") : QStringLiteral("Horas Contratadas: "))
                : QStringLiteral("Horas Normais: ");
    const double contratadas = m_pProfessor ? m_pProfessor->GetHorasContratadas() : 0.0;
    texto += TextoHoras(contratadas + (efectivas ? GetHorasExtra() : 0.0));
    // The support hours of every kind enter the balance; they are listed here only when the
    // legend does not list them.
    const double apoio = GetTotalHorasApoio();
    for (int i = 0; !legenda && epoca && i < epoca->GetNumHorasExtra(); ++i) {
        const double h = GetHorasApoio(epoca->GetChaveHoraExtraAt(i));
        // A kind with 2.5 hours is appended as "+2.5" followed by its name; kinds without hours
        // are left out.
        if (h > 0.0)
            texto += QString::asprintf("+%-.1f", h) + epoca->GetNomeHoraExtraAt(i);
    }
    fundo = dc.TextoMedido(texto, {colW + colW / 2, topo, direita, fundo + 18}, EModoTexto::QuebraDireita,
                           EModoTexto::LinhaDireita);

    topo = fundo + 15;
    // The rectangle starts with no height. Measuring the name with wrapping in the left half gives
    // its bottom, which then sets the row's height for drawing.
    RectDesenho nome{esquerda, topo, colW / 2 + largura / 2, topo};
    const QString textoNome = QStringLiteral("Nome : ") + GetNome();
    nome.bottom = dc.Mede(textoNome, nome, EModoTexto::QuebraEsquerda).bottom;
    fundo = nome.bottom;
    dc.Texto(textoNome, {esquerda, topo, direita, nome.bottom}, EModoTexto::LinhaEsquerda);
    if (epoca && epoca->GetGrau_Academico()) {
        const QString grau = QStringLiteral("Grau Académico : ") +
                             (m_pProfessor ? m_pProfessor->GetGrauAcademico() : QString());
        // The degree shares the name's row, and its bottom replaces the name's as the starting
        // point of the category row.
        fundo = dc.TextoMedido(grau, {colW / 2 + largura / 2, topo, direita, topo}, EModoTexto::LinhaEsquerda,
                               EModoTexto::LinhaEsquerda);
    }

    topo = fundo + 15;
    const QString categoria = QStringLiteral("Categoria : ") + ((m_pProfessor && m_pProfessor->GetCategoria())
                                                                    ? m_pProfessor->GetCategoria()->GetSigla()
                                                                    : QString());
    const int fundoCategoria = dc.TextoMedido(categoria, {esquerda, topo, direita, topo},
                                              EModoTexto::QuebraEsquerda, EModoTexto::LinhaEsquerda);
    if (epoca && epoca->GetHoras_Extraordinarias()) {
        // With -3 extra hours and 2 support hours, the balance is -1 and reads as a debit when
        // support is accounted for, and -3 when it is not. A balance of 0 reads as a credit.
        double saldo = GetHorasExtra();
        if (epoca->GetContabilizacao_Horas_Extra())
            saldo += apoio;
        dc.SetFonte(kTimes, 10, 700);
        const QString textoSaldo =
            (saldo < 0.0 ? QStringLiteral("Débito : ") : QStringLiteral("Crédito : ")) + TextoHoras(saldo);
        // Drawn on the category's row and within its height, which is why the category is measured
        // first.
        dc.Texto(textoSaldo, {colW / 2 + 2 * largura / 3, topo, direita, fundoCategoria},
                 EModoTexto::LinhaDireita);
    }
    dc.SetEstado(estado);
    return fundoCategoria;
}

// Measures without drawing: the height that the legend block needs. The font is selected only to
// read its line metrics, and the state is restored at once.
int ProfessorHorario::DrawInfo(CSuperficieDesenho& dc) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetFonte(kArial, 10, 700);
    const int tmH = dc.AlturaLinha();
    const int lead = dc.Entrelinha();
    dc.SetEstado(estado);
    const int linha = tmH + 2 * lead + 1;
    const TEpoca* epoca = GetEpoca();
    // Each support row ends in a newline, so counting newlines counts rows.
    int a = static_cast<int>(GetTextoHorasApoio().count(QLatin1Char('\n')));
    // Taking the owner's maximum instead makes the block equally high for all teachers.
    if (epoca && epoca->GetLeg_Docentes_Igual_Todos())
        a = m_pOwner ? m_pOwner->GetMaxValorProfessor() : a;
    // Two columns must hold the support rows plus three totals, rounded up: 5 rows give (5 + 4) /
    // 2 = 4 lines, that is 8 places. The minimum of 3 keeps room for the totals when there are no
    // support rows.
    const int linhas = std::max(3, (a + 4) / 2);
    return linhas * linha + 6;
}

void ProfessorHorario::DrawLegenda(CSuperficieDesenho& dc, int topo, QSize extensao) {
    const TEpoca* epoca = GetEpoca();
    if (!epoca || !epoca->GetLegenda_Docentes())
        return;
    // m_layout must already hold the column width, since the block starts half a column in, like
    // the header.
    const int colW = m_layout[0];
    if (IsLegendaFixa())
        DrawLegendaFixa(dc, {colW / 2, topo, colW / 2 + extensao.width(), topo + extensao.height()},
                        extensao.width());
    else
        DrawLegendaFlutuante(dc);
}

// Draws the legend inside the given block as two columns of label and value, with support rows
// first and the totals at the bottom right.
void ProfessorHorario::DrawLegendaFixa(CSuperficieDesenho& dc, const RectDesenho& bloco, int largura) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    const TEpoca* epoca = GetEpoca();
    const int L = bloco.left;
    const int T = bloco.top;
    const int R = bloco.right;
    const int B = bloco.bottom;
    const int colW = m_layout[0];
    dc.SetCaneta(3);
    dc.Rectangulo(bloco);
    dc.SetFonte(kArial, 8, 400);
    const int aveW = dc.GetMetricas().larguraMedia;
    const int n = SetInfo(GetTextoHorasApoio(), QLatin1Char('\t'));

    // The totals share the second column's value boxes: they are measured with the support rows
    // (the total in its bold font), so that a teacher without support rows prints them whole.
    const double contratadas = m_pProfessor ? m_pProfessor->GetHorasContratadas() : 0.0;
    const double extra = GetHorasExtra();
    const bool contabiliza = epoca && epoca->GetContabilizacao_Horas_Extra();
    const bool extraordinarias = epoca && epoca->GetHoras_Extraordinarias();
    const double e = contabiliza ? GetTotalHorasApoio() + extra : extra;
    const QString lectivas = TextoHoras(contratadas + extra);
    const QString horasExtra = TextoHoras(e);
    const QString total = TextoHoras(extraordinarias ? contratadas : contratadas + e);
    int maxR = dc.LarguraTexto(lectivas);
    if (extraordinarias)
        maxR = std::max(maxR, dc.LarguraTexto(horasExtra));
    for (int i = 0; i < n; ++i)
        maxR = std::max(maxR, dc.LarguraTexto(m_values[i]));
    if (contabiliza) {
        // The total is measured in the bold font it is printed in, as bold text is wider; the
        // normal font returns for the rows that follow.
        dc.SetFonte(kArial, 8, 700);
        maxR = std::max(maxR, dc.LarguraTexto(total));
        dc.SetFonte(kArial, 8, 400);
    }

    int a = n;
    if (epoca && epoca->GetLeg_Docentes_Igual_Todos())
        a = GetNumServicos() > 0 ? GetNumServicos() : n;
    // Same row formula as DrawInfo, with room for the three totals.
    const int linhas = std::max(3, (a + 4) / 2);
    const int passo = (B - T) / linhas;
    // The test on passo prevents an endless loop: in a block lower than its number of rows the
    // step is 0 and the position would never reach B.
    for (int k = 1; passo > 0 && T + k * passo < B; ++k)
        DrawLine(dc, L, T + k * passo, R, T + k * passo, 1);
    const int meio = L + largura / 2;
    // Each value box ends half a column before its half of the block does, less the widest value,
    // so its left edge leaves room for any of them.
    const int valX1 = meio - colW / 2 - maxR;
    const int valX2 = R - colW / 2 - maxR;
    DrawLine(dc, meio, T, meio, B, 2);
    DrawLine(dc, valX1, T, valX1, B, 1);
    DrawLine(dc, valX2, T, valX2, B, 1);

    int j = 0;
    for (; j < linhas && j < n; ++j) {
        const int y = T + j * passo;
        dc.Texto(m_labels[j], {L + colW / 2, y, valX1, y + passo}, EModoTexto::LinhaEsquerda);
        dc.Texto(m_values[j], {valX1, y, meio - 5 * aveW, y + passo}, EModoTexto::LinhaDireita);
    }
    // j carries on from the first column while i restarts at the top. With 5 rows and 4 lines,
    // rows 0 to 3 go left and row 4 goes to the top right, leaving the three lines below it for
    // the totals.
    for (int i = 0; j < n; ++j, ++i) {
        const int y = T + i * passo;
        dc.Texto(m_labels[j], {meio + colW / 2, y, valX2, y + passo}, EModoTexto::LinhaEsquerda);
        dc.Texto(m_values[j], {valX2, y, R - 5 * aveW, y + passo}, EModoTexto::LinhaDireita);
    }

    // Totals in the last three rows of the second column.
    int y = linhas - 3 > 0 ? T + (linhas - 3) * passo : T;
    dc.Texto(QStringLiteral("Horas Lectivas"), {meio + colW / 2, y, valX2, y + passo},
             EModoTexto::LinhaEsquerda);
    dc.Texto(lectivas, {valX2, y, R - 5 * aveW, y + passo}, EModoTexto::LinhaDireita);
    y += passo;
    if (extraordinarias) {
        dc.Texto(QStringLiteral("Horas Extra"), {meio + colW / 2, y, valX2, y + passo},
                 EModoTexto::LinhaEsquerda);
        dc.Texto(horasExtra, {valX2, y, R - 5 * aveW, y + passo}, EModoTexto::LinhaDireita);
    }
    // The step is taken even when the extra hours were not drawn, so the total stays on the last
    // line.
    y += passo;
    if (contabiliza) {
        dc.SetFonte(kArial, 8, 700);
        // Both texts reach down to B instead of y + passo, so the last line also takes the pixels
        // left over by the integer division.
        dc.Texto(QStringLiteral("Total"), {meio + colW / 2, y, R - colW - maxR, B}, EModoTexto::LinhaDireita);
        dc.Texto(total, {valX2, y, R - 5 * aveW, B}, EModoTexto::LinhaDireita);
        dc.SetFonte(kArial, 8, 400);
    }

    // The remarks do not belong to the block: they get a box of their own at the legend point.
    if (!m_Observacoes.isEmpty()) {
        const QPoint p = GetPontoLegenda();
        const int lead = dc.GetMetricas().entrelinha;
        RectDesenho caixa =
            dc.Mede(m_Observacoes, {p.x(), p.y(), p.x() + 1000, p.y()}, EModoTexto::QuebraEsquerda);
        // The box is enlarged by as much as the text is moved down, and by more than it is moved
        // right, so the text stays inside.
        caixa.bottom += 2 * lead;
        caixa.right += 10 * aveW;
        dc.SetCaneta(3);
        dc.Rectangulo(caixa);
        dc.Texto(m_Observacoes, {p.x() + aveW, p.y() + 2 * lead, caixa.right, caixa.bottom},
                 EModoTexto::QuebraEsquerda);
    }
    dc.SetEstado(estado);
}

// Draws the legend at the legend point in a box sized to its content. All widths and heights are
// worked out first, because the frame is drawn before the text.
void ProfessorHorario::DrawLegendaFlutuante(CSuperficieDesenho& dc) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetFonte(kArial, 10);
    const MetricasFonte m = dc.GetMetricas();
    const int tmH = m.altura;
    const int lead = dc.Entrelinha();
    const int aveW = m.larguraMedia;
    const int n = SetInfo(GetTextoHorasApoio(), QLatin1Char('\t'));
    int maxL = 0;
    int maxR = 0;
    for (int i = 0; i < n; ++i) {
        maxL = std::max(maxL, dc.LarguraTexto(m_labels[i]));
        maxR = std::max(maxR, dc.LarguraTexto(m_values[i]));
    }
    const QPoint p = GetPontoLegenda();
    // With p.x() 100, widest label 80, average character 5 and widest value 30, the content ends
    // at 260 and the frame at 285.
    const int direita0 = p.x() + maxL + 10 * aveW + maxR;
    const int fundoLinhas = p.y() + (tmH + lead) * (n + 1);
    int fundo = fundoLinhas + tmH;
    int direita = direita0 + 5 * aveW;
    if (!m_Observacoes.isEmpty()) {
        // The remarks are measured from below the rows and may use at least 1000 units of width,
        // or more if the rows are wider. The frame then grows to hold them.
        const RectDesenho medido =
            dc.Mede(m_Observacoes, {p.x(), fundoLinhas, std::max(p.x() + 1000, direita0), fundoLinhas},
                    EModoTexto::QuebraEsquerda);
        fundo = medido.bottom + tmH;
        direita = std::max(medido.right + 5 * aveW, direita0);
    }
    dc.SetCaneta(3);
    dc.Rectangulo({p.x(), p.y(), direita, fundo});
    int ty = p.y() + tmH / 2;
    for (int i = 0; i < n; ++i) {
        dc.TextoEm(p.x() + aveW, ty, m_labels[i]);
        // Values start at one common position past the widest label, so they line up whatever the
        // length of each label.
        dc.TextoEm(p.x() + maxL + 5 * aveW, ty, m_values[i]);
        ty += tmH + lead;
    }
    if (!m_Observacoes.isEmpty()) {
        const RectDesenho caixa{p.x() + aveW, ty + tmH / 2, direita - 2 * aveW, ty + tmH / 2};
        dc.TextoMedido(m_Observacoes, caixa, EModoTexto::QuebraEsquerda, EModoTexto::QuebraEsquerda);
    }
    dc.SetEstado(estado);
}
