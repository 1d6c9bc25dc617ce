/*
 * Writes a teacher's timetable data as plain text, HTML and parts of a Word document. The text and
 * HTML methods fill or extend the caller's string, while the Word methods add tables, boxes and
 * paragraphs to the CWordDocument passed in, largely through CPaginaWord. Flags of the output term
 * choose which hours and legends appear, and a missing teacher, category or term gives empty texts
 * or zero hours. WordLegenda and WordResumo each call SetInfo before handing m_labels and m_values
 * to PreencheLegenda, an order to keep. WordAlturaInfo repeats the row arithmetic of WordResumo,
 * so both must change together.
 */
#include "model/AulaApoio.h"
#include "model/Categ.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/PaginaWord.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/WordDocument.h"

#include <algorithm>
#include <cmath>

// A teacher has no separate short form here: the name is used. The caller's string is overwritten,
// not extended, and returned so that the call can stand inside an expression.
QString& ProfessorHorario::GetSigla(QString& text) const {
    text = GetNome();
    return text;
}

QString& ProfessorHorario::GetNomeFicheiro(QString& text) const {
    text = QStringLiteral("docente_%1").arg(GetNome());
    return text;
}

// Appends to the caller's text. The term comes from GetEpoca, whereas the HTML info and Word
// methods take theirs from GetEpocaSaida.
void ProfessorHorario::GetCabecalhoTexto(QString& out) const {
    QString titulo;
    QString subTitulo;
    GetTituloEpoca(titulo);
    GetSubTituloEpoca(subTitulo);
    const TEpoca* corrente = GetEpoca();
    out += titulo + QLatin1Char('\n') + subTitulo + QStringLiteral("\n\n\n");
    // Both values go into one arg call, which replaces the markers in a single pass; with two
    // chained calls a "%2" inside the name would be taken for the second marker.
    out += QStringLiteral("Docente : %1\t\t\t\t\tAno Letivo: %2\n\n")
               .arg(GetNome(), corrente ? corrente->GetSigla() : QString());
}

// ---- HTML ---------------------------------------------------------------------------------

void ProfessorHorario::WriteHtmlCabecalho(QString& out) const {
    AbreCabecalhoHtml(out);
    out += QStringLiteral("<tr>\n<td>Nome: %1</td>\n").arg(Html(GetNome()));
    out += PeriodoHtml();
    out += QStringLiteral("<tr>\n<td>Código: %1</td>\n")
               .arg(Html(m_pProfessor ? m_pProfessor->GetCodigo() : QString()));
    out += QStringLiteral("<td>Grau Académico: %1</td>\n</tr>\n")
               .arg(Html(m_pProfessor ? m_pProfessor->GetGrauAcademico() : QString()));
    // Teacher and category can each be null, so both are tested before the sigla is read; the row
    // is written either way, with an empty value.
    const QString categoria =
        (m_pProfessor && m_pProfessor->GetCategoria()) ? m_pProfessor->GetCategoria()->GetSigla() : QString();
    out += QStringLiteral("<tr>\n<td>Categoria: %1</td>\n").arg(Html(categoria));
    const double x = GetHorasLectivas();
    // The cast cuts off the fraction, which is then turned into minutes: 14.5 hours give 14 and
    // 0.5 * 60 = 30, written as "14H:30m".
    const int inteiras = static_cast<int>(x);
    out += QString::asprintf("<td>Horas Letivas: %2dH:%02.0fm</td>\n", inteiras, (x - inteiras) * 60.0);
    out += QStringLiteral("</tr>\n");
    FechaCabecalhoHtml(out);
}

void ProfessorHorario::WriteHtmlInfo(QString& out) const {
    const TEpoca* epoca = GetEpocaSaida();
    out += QStringLiteral("<p></p>\n<table class='orvo_headertable'>\n<tbody>\n");
    // The term test sits in the loop condition, so without a term the table is still opened and
    // closed but has no rows. Kinds of support hours with nothing assigned are left out.
    for (int i = 0; epoca && i < epoca->GetNumHorasExtra(); ++i) {
        const double h = GetHorasApoio(epoca->GetChaveHoraExtraAt(i));
        if (h > 0.0)
            out += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                       .arg(Html(epoca->GetNomeHoraExtraAt(i)), QString::asprintf("%.1f H", h));
    }
    out += QStringLiteral("</tbody>\n</table>\n");
}

// Supplies the text of one hour to ContaHorasHtml through the lambda and returns that method's
// result. The lambda answers false for an hour with no lesson in either grid, and leaves the text
// untouched then.
int ProfessorHorario::GetHtmlCelula(int dia, int hora, QString& text, const TEpoca* epoca) const {
    const bool mostraNome = epoca && epoca->GetLeg_Turmas_Nome_Disciplina();
    return ContaHorasHtml(hora, text, [&](int h, QString& texto) {
        const AulaList* aulas = m_pGrelha->GetDia(dia).GetAulas(h);
        // The support grid is consulted only when the main grid has nothing in this hour, so a
        // lesson there hides support hours placed at the same time.
        if (!aulas || aulas->empty())
            aulas = m_pGrelhaApoio->GetDia(dia).GetAulas(h);
        if (!aulas || aulas->empty())
            return false;
        QStringList partes;
        for (const Aula* aula : *aulas) {
            QString parte;
            // The type has to be tested before the static_cast, which does no check of its own. A
            // lesson that is neither support nor tied to a DiscAtrib still adds an empty part, and
            // so an extra line break.
            if (aula->GetTipo() == Aula::TIPO_APOIO) {
                static_cast<const AulaApoio*>(aula)->GetTextoHtml(parte);
            } else if (const DiscAtrib* disc = aula->GetDiscAtrib()) {
                parte = disc->GetTextoHtml(dia, h, mostraNome, true, false) + QStringLiteral("<br/>") +
                        Html(disc->GetTurma() ? disc->GetTurma()->GetNome() : QString());
            }
            partes << parte;
        }
        texto = partes.join(QStringLiteral("<br/>"));
        return true;
    });
}

// ---- Word ---------------------------------------------------------------------------------

double ProfessorHorario::WordCabecalho(CWordDocument& doc) {
    // Fills a header table of three rows and two columns and returns the height used: the opening
    // paragraph's value plus what Fecho gives for the table. The variable m carries the largest
    // value returned by TextoCelula so far, so each further cell must go through the same
    // std::max.
    const TEpoca* epoca = GetEpocaSaida();
    const double a = CPaginaWord::ParagrafoInicial(
        doc, QStringLiteral("Ano Letivo: ") + (epoca ? epoca->GetSigla() : QString()),
        QStringLiteral("OrvoCurso"));
    const int tabela = CPaginaWord::TabelaCabecalho(doc, 3);
    int m = CPaginaWord::TextoCelula(doc, tabela, 1, 1,
                                     QStringLiteral("Número : ") +
                                         (m_pProfessor ? m_pProfessor->GetCodigo() : QString()),
                                     QStringLiteral("OrvoNumeroDocente"));
    // This flag changes two things together: the label of the hours cell and whether the support
    // hours are listed in it. When it is on, the list is left to the legend.
    const bool legenda = epoca && epoca->GetLegenda_Docentes();
    QString texto = legenda ? QStringLiteral("Horas Lectivas: ") : QStringLiteral("Horas Normais : ");
    const double contratadas = m_pProfessor ? m_pProfessor->GetHorasContratadas() : 0.0;
    // With 20 contracted hours and 2 extra the cell shows "22.0H" when the term asks for effective
    // hours, otherwise "20.0H".
    texto += TextoHoras(contratadas + ((epoca && epoca->GetHoras_Efectivas()) ? GetHorasExtra() : 0.0));
    // As on the printed page: every kind enters the balance, the parts are listed without the legend.
    const double apoio = GetTotalHorasApoio();
    for (int i = 0; !legenda && epoca && i < epoca->GetNumHorasExtra(); ++i) {
        const double h = GetHorasApoio(epoca->GetChaveHoraExtraAt(i));
        // Each part is glued on with its own plus sign, for example "20.0H+1.5" followed by the
        // name of the kind. Zero hours would only lengthen the cell and are skipped.
        if (h > 0.0)
            texto += QString::asprintf("+%-.1f", h) + epoca->GetNomeHoraExtraAt(i);
    }
    m = std::max(m, CPaginaWord::TextoCelula(doc, tabela, 1, 2, texto, QStringLiteral("OrvoCargaHoraria")));
    m = std::max(m, CPaginaWord::TextoCelula(doc, tabela, 2, 1, QStringLiteral("Nome : ") + GetNome(),
                                             QStringLiteral("OrvoNomeDocente")));
    if (epoca && epoca->GetGrau_Academico())
        m = std::max(
            m, CPaginaWord::TextoCelula(doc, tabela, 2, 2,
                                        QStringLiteral("Grau Académico : ") +
                                            (m_pProfessor ? m_pProfessor->GetGrauAcademico() : QString()),
                                        QStringLiteral("OrvoGrauAcademico")));
    const QString categoria =
        (m_pProfessor && m_pProfessor->GetCategoria()) ? m_pProfessor->GetCategoria()->GetSigla() : QString();
    m = std::max(m, CPaginaWord::TextoCelula(doc, tabela, 3, 1, QStringLiteral("Categoria : ") + categoria,
                                             QStringLiteral("OrvoCategoria")));
    if (epoca && epoca->GetHoras_Extraordinarias()) {
        // Here a negative value means hours owed. With -1.5 extra hours and 2.0 support hours the
        // balance is 0.5 when support counts, shown as "Crédito : 0.5H"; when it doesn't, the cell
        // reads "Débito : -1.5H", sign included. A balance of exactly zero is shown as credit.
        double saldo = GetHorasExtra();
        if (epoca->GetContabilizacao_Horas_Extra())
            saldo += apoio;
        const QString textoSaldo =
            QString::asprintf(saldo < 0.0 ? "Débito : %-.1fH" : "Crédito : %-.1fH", saldo);
        // A template without "OrvoHoraExtra" takes "OrvoCargaHoraria" without a word.
        QString estilo = QStringLiteral("OrvoHoraExtra");
        if (!doc.HasEstilo(estilo)) {
            estilo = QStringLiteral("OrvoCargaHoraria");
            CPaginaWord::ExigeEstiloSilencioso(doc, estilo);
        }
        m = std::max(m, CPaginaWord::TextoCelula(doc, tabela, 3, 2, textoSaldo, estilo));
    }
    return a + CPaginaWord::Fecho(doc, tabela, m);
}

// Places a floating box with the support hours and the remarks near the legend position of the
// timetable. The y passed in goes to PosicaoLegenda as the vertical starting point.
void ProfessorHorario::WordLegenda(CWordDocument& doc, double y) {
    const TEpoca* epoca = GetEpocaSaida();
    const bool legenda = epoca && epoca->GetLegenda_Docentes();
    const QString apoio = GetTextoHorasApoio();
    const int n = SetInfo(apoio, QLatin1Char('\t'));
    // Leaves before any style is asked for or box created when there is nothing to show. Remarks
    // alone are enough to go on, even with the legend switched off or without support hours.
    if (!((legenda && n > 0) || !m_Observacoes.isEmpty()))
        return;
    const QString estilo = QStringLiteral("OrvoLegenda");
    CPaginaWord::ExigeEstilo(doc, estilo);
    int coluna = 0;
    int linha = 0;
    GetPosicaoLegenda(coluna, linha);
    double esquerda = 0.0;
    double topo = 0.0;
    CPaginaWord::PosicaoLegenda(doc, coluna, linha, y, esquerda, topo);
    // The box must get its size when it is created, so the text is measured first. Remarks and
    // support hours are measured together, with the support text included even if the table is not
    // drawn.
    const QSizeF tamanho = CWordDocument::MedeTexto(m_Observacoes + QLatin1Char('\n') + apoio,
                                                    QStringLiteral("Arial"), 10.0, 1000.0);
    const int caixa = doc.AddCaixaTexto(esquerda, topo, tamanho.width(), tamanho.height(), estilo);
    // Tested again because the box may exist for the remarks only; the table needs at least one
    // row, and n is its row count.
    if (legenda && n > 0) {
        const int tabela = doc.AddTabelaCaixa(caixa, n, 2);
        doc.SetBordas(tabela, false);
        doc.SetEstiloTabela(tabela, estilo);
        doc.SetAlturaLinhas(tabela, doc.GetTamanhoFonte(estilo) + 2.0, CWordDocument::AlturaExacta);
        CPaginaWord::PreencheLegenda(doc, tabela, m_labels, m_values);
        doc.AjustaColunas(tabela);
    }
    if (!m_Observacoes.isEmpty())
        doc.AddParagrafoCaixa(caixa, m_Observacoes, estilo);
}

namespace {

// The rows of the teacher's summary block: at least 3, the last three of columns 3 and 4 kept
// for the totals.
int linhasResumo(int u) {
    // Rows hold two label and value pairs each, and three pairs are set aside for totals, hence (u
    // + 3) / 2 rounded up. For u = 10 this is floor(6.5 + 0.5) = 7 rows, room for 14 pairs where
    // 13 are needed; for u = 4 it is 4, and for u = 0 the minimum of 3 applies.
    return std::max(3, static_cast<int>(std::floor((u + 3) * 0.5 + 0.5)));
}

} // namespace

// Adds the summary table below the timetable, preceded by a box for the remarks if there are any.
// Nothing at all is written unless the term has the teacher legend switched on.
void ProfessorHorario::WordResumo(CWordDocument& doc, double y) {
    const TEpoca* epoca = GetEpocaSaida();
    if (!epoca || !epoca->GetLegenda_Docentes())
        return;
    const QString estilo = QStringLiteral("OrvoLegenda");
    doc.AddParagrafo(QString(), QString());
    if (!m_Observacoes.isEmpty()) {
        CPaginaWord::ExigeEstilo(doc, estilo);
        int coluna = 0;
        int linha = 0;
        GetPosicaoLegenda(coluna, linha);
        // The last table is the one measured for the box, so this must run before AddTabela below
        // adds the summary table. Without a table both sizes are 0 and the box falls back to y and
        // the left margin.
        const int grelha = doc.GetUltimaTabela();
        const int rh = grelha >= 0 ? static_cast<int>(doc.GetAlturaLinhas(grelha)) : 0;
        const int cw = grelha >= 0 ? static_cast<int>(doc.GetLarguraColuna(grelha, 1)) : 0;
        // The box starts half a cell inside the grid, with one more row skipped at the top. With
        // linha = 2, rh = 20 and y = 50 the top is 3 * 20 + 10 + 50 = 120. The sizes are whole
        // numbers, so rh / 2 drops any half.
        const double topo = (linha + 1) * rh + rh / 2 + static_cast<int>(y);
        const double esquerda = coluna * cw + cw / 2 + static_cast<int>(doc.GetMargemEsquerda());
        const QSizeF tamanho = CWordDocument::MedeTexto(m_Observacoes, QStringLiteral("Arial"), 8.0, 1000.0);
        const int caixa = doc.AddCaixaTexto(esquerda, topo, tamanho.width(), tamanho.height(), estilo);
        doc.AddParagrafoCaixa(caixa, m_Observacoes, estilo);
    }
    const int n = SetInfo(GetTextoHorasApoio(), QLatin1Char('\t'));
    // When the term wants equal legends, the size comes from the owner's maximum instead of this
    // teacher's own count, so that the tables come out with the same number of rows. Without an
    // owner the own count is used.
    const int u =
        epoca->GetLeg_Docentes_Igual_Todos() ? (m_pOwner ? m_pOwner->GetMaxValorProfessor() : n) : n;
    const int linhas = linhasResumo(u);
    CPaginaWord::ExigeEstilo(doc, estilo);
    const int tabela = doc.AddTabela(linhas, 4);
    doc.SetEstiloTabela(tabela, estilo);
    doc.SetBordas(tabela, true);
    doc.SetAlturaLinhas(tabela, doc.GetTamanhoFonte(estilo) + 3.0, CWordDocument::AlturaExacta);
    doc.SetCentroVertical(tabela, 0);
    CPaginaWord::PreencheLegenda(doc, tabela, m_labels, m_values);

    const double contratadas = m_pProfessor ? m_pProfessor->GetHorasContratadas() : 0.0;
    const double extra = GetHorasExtra();
    const bool extraordinarias = epoca->GetHoras_Extraordinarias();
    const bool contabiliza = epoca->GetContabilizacao_Horas_Extra();
    // Cells are counted from 1, so the totals take rows linhas - 2 to linhas; the minimum of three
    // rows in linhasResumo keeps the first of them at 1 or above.
    doc.SetTextoCelula(tabela, linhas - 2, 3, QStringLiteral("Horas Lectivas"));
    doc.SetTextoCelula(tabela, linhas - 2, 4, TextoHoras(contratadas + extra));
    double x = 0.0;
    if (extraordinarias) {
        // The support hours count by the term's kinds, taken by position.
        x = contabiliza ? GetTotalHorasApoio() + extra : extra;
        doc.SetTextoCelula(tabela, linhas - 1, 3, QStringLiteral("Horas Extraordinárias"));
        doc.SetTextoCelula(tabela, linhas - 1, 4, TextoHoras(x));
    }
    if (contabiliza) {
        const QString totais = QStringLiteral("OrvoHorasTotais");
        CPaginaWord::ExigeEstilo(doc, totais);
        double total = (contratadas + extra) + x - extra;
        if (extraordinarias)
            total -= x;
        doc.SetTextoCelula(tabela, linhas, 3, QStringLiteral("Total"), totais);
        doc.SetTextoCelula(tabela, linhas, 4, TextoHoras(total), totais);
    }
    doc.AjustaColunas(tabela);
}

// Works out the height the summary table needs without drawing it. The line breaks in the support
// text stand for the number of entries.
double ProfessorHorario::WordAlturaInfo(CWordDocument& doc) {
    const TEpoca* epoca = GetEpocaSaida();
    const QString estilo = QStringLiteral("OrvoLegenda");
    CPaginaWord::ExigeEstilo(doc, estilo);
    const double f = doc.GetTamanhoFonte(estilo);
    const int n = static_cast<int>(GetTextoHorasApoio().count(QLatin1Char('\n')));
    const int u = (epoca && epoca->GetLeg_Docentes_Igual_Todos())
                      ? (m_pOwner ? m_pOwner->GetMaxValorProfessor() : n)
                      : n;
    // Same rounding as linhasResumo, with two rows added: u = 10 gives b = 7 and so 9 rows, while
    // a b below 3 counts as 3 and gives 5. The f + 3.0 matches the exact row height set in
    // WordResumo.
    const int b = static_cast<int>(std::floor((u + 3) * 0.5 + 0.5));
    return (f + 3.0) * (b < 3 ? 5 : b + 2);
}

// One decimal with the unit attached, so 18 hours become "18.0H".
QString ProfessorHorario::TextoHoras(double horas) {
    return QString::asprintf("%-.1fH", horas);
}
