/*
 * Lays out and draws the meeting calendar on a drawing surface, one page at a time. Prepara comes
 * first: it has the plan rebuild its print list and stores the page size, margins, line height,
 * box height and boxes per page. DesenhaPagina relies on those values to pick the classes of its
 * page and stack their boxes between the header and the footer. DesenhaTurma finds the meeting
 * through the positions in the print list, so the plan's current hypothesis must still be the one
 * that was listed. The public drawing steps restore the surface's state when they end.
 */
#include "meetings/ReuniaoImpressao.h"

#include "meetings/ReuniaoPlano.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"

#include <algorithm>

namespace {

const QString kArial = QStringLiteral("Arial");

// One clock for the whole program, made on first use. It starts empty, which Rodape takes as a
// request for the system time.
std::function<QDateTime()>& Relogio() {
    static std::function<QDateTime()> relogio;
    return relogio;
}

QString NomeDe(const ProfessorHorario* professor) {
    return professor ? professor->GetNome() : QString();
}

} // namespace

CReuniaoImpressao::CReuniaoImpressao(CReuniaoPlano& plano, const TEpoca* epoca)
    : m_Plano(plano), m_pEpoca(epoca) {}

void CReuniaoImpressao::SetRelogio(std::function<QDateTime()> relogio) {
    Relogio() = std::move(relogio);
}

// With a height of 3000, a header of 400 and a bold line of 40, the box is 30 + 200 = 230 and the
// vertical margin 300, so (3000 - 400 - 150) / 230 gives 10 boxes a page; 23 classes then need (23
// + 9) / 10 = 3 pages.
int CReuniaoImpressao::Prepara(CSuperficieDesenho& dc, int largura, int altura) {
    // With no current hypothesis (-1) the list comes out empty, and the result is still one page,
    // with header and footer.
    m_Plano.ListaTurmas(m_Plano.GetHipoteseActual());
    m_nLargura = largura;
    m_nAltura = altura;
    m_nMargemV = altura * 10 / 100;
    m_nMargemH = largura * 10 / 100;
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetFonte(kArial, 9, 700);
    m_nAlturaLinha = dc.AlturaLinha();
    // Cabecalho reads m_nLargura, so the page size must be stored before this call. It also
    // changes the font, which is why the bold one is selected again before the box is measured.
    const int cabecalho = Cabecalho(dc, false);
    dc.SetFonte(kArial, 9, 700);
    const int h = dc.AlturaLinha();
    // Matches the steps of DesenhaTurma: a blank line, the title line and three rows, each row a
    // quarter line below the one before. Change both together. The minimum of 1 keeps the division
    // below from dividing by zero.
    m_nAlturaCaixa = std::max(1, (h / 4) * 3 + 5 * h);
    dc.SetEstado(estado);
    // Half the vertical margin is kept free at the bottom, because the footer starts a quarter of
    // it above the page's end.
    m_nTurmasPorPagina = std::max(1, (altura - cabecalho - m_nMargemV / 2) / m_nAlturaCaixa);
    const int turmas = static_cast<int>(m_Plano.GetListaTurmas().size());
    m_nPaginas = std::max(1, (turmas + m_nTurmasPorPagina - 1) / m_nTurmasPorPagina);
    return m_nPaginas;
}

// Goes through the same steps whether measuring or drawing, so the height Prepara reserved is the
// one DesenhaPagina gets on a surface with the same font measures.
int CReuniaoImpressao::Cabecalho(CSuperficieDesenho& dc, bool desenha) {
    const CReuniaoDiaData& configuracao = m_Plano.GetConfiguracao();
    struct Linha {
        QString texto;
        QString fonte;
        int pontos;
        int peso;
        // The line moves down by its own height times this, over 4.
        int quartos;
    };
    // Without a term the first two texts are empty, but they keep their place in the header.
    const Linha linhas[] = {
        {m_pEpoca ? m_pEpoca->GetTitulo() : QString(), QStringLiteral("Times New Roman"), 16, 400, 0},
        {m_pEpoca ? m_pEpoca->GetSubTitulo() : QString(), kArial, 9, 400, 1},
        {QStringLiteral("CALENDÁRIO DAS REUNIÕES"), kArial, 16, 700, 2},
        {QStringLiteral("%1 - Duração: %2 m").arg(configuracao.m_Nome).arg(configuracao.m_Duracao), kArial, 9,
         400, 2},
    };
    RectDesenho caixa{30, 30, m_nLargura - 30, 30};
    int alturaUltima = 0;
    for (const Linha& l : linhas) {
        dc.SetFonte(l.fonte, l.pontos, l.peso);
        const int altura = dc.AlturaLinha();
        caixa.top += altura * l.quartos / 4;
        caixa.bottom = dc.Mede(l.texto, caixa, EModoTexto::QuebraCentrada).bottom;
        // A text that measures no height still takes one line, so an empty title does not pull up
        // the lines below it.
        if (caixa.bottom == caixa.top)
            caixa.bottom = caixa.top + altura;
        if (desenha)
            dc.Texto(l.texto, caixa, EModoTexto::LinhaCentrada);
        caixa.top = caixa.bottom;
        alturaUltima = altura;
    }
    // One more line, as high as the last one, separates the header from the first box.
    return caixa.bottom + alturaUltima;
}

// Needs the sizes set by Prepara. With a height of 3000 and a vertical margin of 300 the page
// number starts at 2925, and the printing time one line below it.
void CReuniaoImpressao::Rodape(CSuperficieDesenho& dc, int pagina) {
    dc.SetFonte(kArial, 8);
    const int topo = m_nAltura - m_nMargemV / 4;
    dc.Texto(QString::number(pagina), RectDesenho{0, topo, m_nLargura, topo + m_nAlturaLinha},
             EModoTexto::LinhaCentrada);
    // The clock is read once, so the date and the time belong to the same moment even around
    // midnight.
    const QDateTime agora = Relogio() ? Relogio()() : QDateTime::currentDateTime();
    const QString elaborado = QStringLiteral("Relatório elaborado em %1/%2/%3, às %4:%5. ")
                                  .arg(agora.date().day())
                                  .arg(agora.date().month())
                                  .arg(agora.date().year())
                                  .arg(agora.time().hour(), 2, 10, QLatin1Char('0'))
                                  .arg(agora.time().minute(), 2, 10, QLatin1Char('0'));
    dc.Texto(elaborado, RectDesenho{0, topo + m_nAlturaLinha, m_nLargura, topo + 2 * m_nAlturaLinha},
             EModoTexto::LinhaCentrada);
}

// With 10 boxes a page, page 2 draws positions 10 to 19; the test against the list's size ends the
// last page early.
void CReuniaoImpressao::DesenhaPagina(CSuperficieDesenho& dc, int pagina) {
    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetFundoTransparente(true);
    int topo = Cabecalho(dc, true);
    const int turmas = static_cast<int>(m_Plano.GetListaTurmas().size());
    for (int i = (pagina - 1) * m_nTurmasPorPagina; i < pagina * m_nTurmasPorPagina && i < turmas; ++i) {
        DesenhaTurma(i, dc, RectDesenho{m_nMargemH, topo, m_nLargura - m_nMargemH, topo + m_nAlturaCaixa});
        topo += m_nAlturaCaixa;
    }
    Rodape(dc, pagina);
    dc.SetEstado(estado);
}

void CReuniaoImpressao::DesenhaTurma(int posicao, CSuperficieDesenho& dc, const RectDesenho& caixa) {
    const std::vector<CTurmaGrupo>& lista = m_Plano.GetListaTurmas();
    if (posicao < 0 || posicao >= static_cast<int>(lista.size()))
        return;
    const CTurmaGrupo& entrada = lista[static_cast<size_t>(posicao)];
    const CReuniaoGrupos* hipotese = m_Plano.GetHipotese(m_Plano.GetHipoteseActual());
    const CReuniaoGrupo* grupo = hipotese ? hipotese->GetGrupo(entrada.posicaoGrupo) : nullptr;
    if (!grupo)
        return;
    const TurmaHorario* turma = entrada.turma;
    const CDateTime data = grupo->GetData();
    // A meeting without a valid date above zero gets blank date and time fields, to be filled in
    // by hand if need be.
    const bool datado = data.IsValid() && data.GetOleDate() > 0.0;

    const CSuperficieDesenho::Estado estado = dc.GetEstado();
    dc.SetCaneta(1);
    dc.SetFundoTransparente(true);
    dc.SetFonte(kArial, 9, 700);
    const int h = dc.AlturaLinha();
    const int q = h / 4;
    // Whole device units per millimetre, rounded down: 300 dpi gives 11. The minimum of 1 keeps
    // the columns apart on a very coarse surface.
    const int mm = std::max(1, static_cast<int>(dc.GetDpiY() / 25.4));
    const int L = caixa.left;
    const auto x = [&](int milimetros) { return L + milimetros * mm; };
    // A label ends where its text ends: a right-aligned one may reach left of its field.
    const auto rotulo = [&](const QString& texto, int de, int ate, int topo, EModoTexto modo) {
        // The font is set on each call because valor leaves the normal weight selected, and the
        // width returned below must be that of the bold text.
        dc.SetFonte(kArial, 9, 700);
        dc.Texto(texto, RectDesenho{x(de), topo, x(ate), topo + h}, modo, false);
        return x(de) + dc.LarguraTexto(texto);
    };
    // The value's text starts after its label when the label is wider than the space before
    // the field; the field's line runs under the whole field.
    const auto valor = [&](const QString& texto, int de, int ate, int topo, int fimRotulo) {
        dc.SetFonte(kArial, 9, 400);
        // At 11 units a millimetre and a left edge of 100, a field from 10 mm starts at 210; if
        // its label ends at 230, the value starts at 230 while the line still starts at 210.
        dc.Texto(texto, RectDesenho{std::max(x(de), fimRotulo), topo, x(ate), topo + h},
                 EModoTexto::LinhaEsquerda);
        dc.Linha(x(de), topo + h, x(ate), topo + h);
    };

    int topo = caixa.top + h;
    rotulo(QStringLiteral("Turma: %1").arg(turma->GetNome()), 0, 50, topo, EModoTexto::LinhaEsquerda);
    const struct {
        QString rotuloEsquerdo;
        QString valorEsquerdo;
        QString rotuloDireito;
        QString valorDireito;
    } linhas[] = {
        {QStringLiteral("Data: "), datado ? data.Format(QStringLiteral("%d / %m / %Y")) : QString(),
         QStringLiteral("Diretor de Turma: "), NomeDe(turma->GetDirector())},
        {QStringLiteral("Hora: "), datado ? data.Format(QStringLiteral("%H:%M")) : QString(),
         QStringLiteral("1º Secretário: "), NomeDe(turma->GetSecretario1())},
        {QStringLiteral("Sala: "), grupo->GetSala(entrada.posicaoTurma), QStringLiteral("2º Secretário: "),
         NomeDe(turma->GetSecretario2())},
    };
    for (const auto& l : linhas) {
        topo += h + q;
        // The label is drawn while the arguments are evaluated, so its end is known before the
        // value is placed.
        valor(l.valorEsquerdo, 10, 45, topo,
              rotulo(l.rotuloEsquerdo, 0, 45, topo, EModoTexto::LinhaEsquerda));
        rotulo(l.rotuloDireito, 55, 85, topo, EModoTexto::LinhaDireita);
        // The right-hand label ends at 85 mm and the value starts at 90, so there is no label end
        // to respect and 0 leaves the field's own start in force.
        valor(l.valorDireito, 90, 170, topo, 0);
    }
    dc.SetEstado(estado);
}
