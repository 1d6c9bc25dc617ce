/*
 * Writes a Turma's timetable out as plain text, HTML and Word content. The HTML and Word legends
 * start from the same text, GetTextoDiscs, in which a tab separates label from value on each line.
 * The Word methods pass it to SetInfo first and hand m_labels and m_values to
 * CPaginaWord::PreencheLegenda afterwards, so that order must be kept. WordLegenda puts the legend
 * in a floating box, while WordResumo writes it in the body, and WordAlturaInfo works out a height
 * from the same row rule as WordResumo.
 */
#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/PaginaWord.h"
#include "model/ProfessorHorario.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/WordDocument.h"

#include <cmath>

namespace {

// True only when the epoch asks for the discipline's Sigla and not its Nome. The legend table then
// has four columns, two label and value pairs per row, and so needs half the rows. A null epoch
// means two columns.
bool quatroColunas(const TEpoca* epoca) {
    return epoca && epoca->GetLeg_Turmas_Sigla_Disciplina() && !epoca->GetLeg_Turmas_Nome_Disciplina();
}

} // namespace

QString& TurmaHorario::GetSigla(QString& text) const {
    text = GetNome();
    return text;
}

QString& TurmaHorario::GetNomeFicheiro(QString& text) const {
    text = QStringLiteral("turma_%1").arg(GetNome());
    return text;
}

// Appends to out instead of replacing it, so the caller can build a longer text around the header.
// A missing Turma or epoch leaves its place empty and keeps the line structure.
void TurmaHorario::GetCabecalhoTexto(QString& out) const {
    QString titulo;
    QString subTitulo;
    GetTituloEpoca(titulo);
    GetSubTituloEpoca(subTitulo);
    const TEpoca* corrente = GetEpoca();
    out += titulo + QLatin1Char('\n') + subTitulo + QLatin1Char('\n') +
           (m_pTurma ? m_pTurma->GetTitulo() : QString()) + QStringLiteral("\n\n\n");
    out += QStringLiteral("Turma : %1\t\t\t\t\t\t\tAno Letivo: %2\n\n")
               .arg(GetNome(), corrente ? corrente->GetSigla() : QString());
}

// ---- HTML ---------------------------------------------------------------------------------

void TurmaHorario::WriteHtmlCabecalho(QString& out) const {
    AbreCabecalhoHtml(out);
    out += QStringLiteral("<tr> <td colspan='2' style='text-align: center'>%1</td></tr>\n")
               .arg(Html(m_pTurma ? m_pTurma->GetTitulo() : QString()));
    // The row is left open here on purpose of order: what PeriodoHtml appends next lands inside
    // it, so the two calls must stay adjacent.
    out += QStringLiteral("<tr><td>Turma: %1</td>\n").arg(Html(GetNome()));
    out += PeriodoHtml();
    FechaCabecalhoHtml(out);
}

void TurmaHorario::WriteHtmlInfo(QString& out) const {
    out += QStringLiteral("<p></p>\n<table class='orvo_headertable'>\n<tbody>\n");
    if (m_pDirector)
        out += QStringLiteral("<tr><th>Diretor de Turma</th><th>%1</th></tr>\n")
                   .arg(Html(m_pDirector->GetNome()));
    // SkipEmptyParts drops the empty piece after a closing newline, which would otherwise become a
    // blank table row.
    for (const QString& linha : GetTextoDiscs().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line "MAT\tNome" has its tab at 3 and gives "MAT" and "Nome". A line without a tab
        // goes whole into the first cell and leaves the second empty.
        const qsizetype tab = linha.indexOf(QLatin1Char('\t'));
        out +=
            QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                .arg(Html(tab < 0 ? linha : linha.left(tab)), Html(tab < 0 ? QString() : linha.mid(tab + 1)));
    }
    out += QStringLiteral("</tbody>\n</table>\n");
}

int TurmaHorario::GetHtmlCelula(int dia, int hora, QString& text, const TEpoca* epoca) const {
    const bool mostraNome = epoca && epoca->GetLeg_Turmas_Nome_Disciplina();
    // ContaHorasHtml receives a callback that fills the text of hour h on the fixed day and
    // answers false for an hour without lessons.
    return ContaHorasHtml(hora, text, [&](int h, QString& texto) {
        const AulaList* aulas = m_pGrelha->GetDia(dia).GetAulas(h);
        if (!aulas || aulas->empty())
            return false;
        QStringList partes;
        // Lessons without a DiscAtrib add no text, but the hour still counts as occupied because
        // the list is not empty. Simultaneous lessons are stacked in the one cell.
        for (const Aula* aula : *aulas)
            if (const DiscAtrib* disc = aula->GetDiscAtrib())
                partes << disc->GetTextoHtml(dia, h, mostraNome, true, false);
        texto = partes.join(QStringLiteral("<br/>"));
        return true;
    });
}

// ---- Word ---------------------------------------------------------------------------------

double TurmaHorario::WordCabecalho(CWordDocument& doc) {
    const double a = CPaginaWord::ParagrafoInicial(
        doc, (m_pTurma ? m_pTurma->GetTitulo() : QString()) + QLatin1Char('\n'), QStringLiteral("OrvoCurso"));
    const int tabela = CPaginaWord::TabelaCabecalho(doc, 1);
    int m = CPaginaWord::TextoCelula(doc, tabela, 1, 1, QStringLiteral("Turma: ") + GetNome(),
                                     QStringLiteral("OrvoNomeTurma"));
    // Both cells share a row, so the larger of the two results is what Fecho gets.
    m = std::max(m,
                 CPaginaWord::TextoCelula(doc, tabela, 1, 2, GetTextoPeriodo(QStringLiteral("Ano Letivo: ")),
                                          QStringLiteral("OrvoAnoLectivo")));
    return a + CPaginaWord::Fecho(doc, tabela, m);
}

void TurmaHorario::WordLegenda(CWordDocument& doc, double y) {
    const TEpoca* epoca = GetEpocaSaida();
    if (!epoca || !epoca->GetLegenda_Turmas())
        return;
    const QString legenda = QStringLiteral("OrvoLegenda");
    const QString texto = GetTextoDiscs();
    const int n = SetInfo(texto, QLatin1Char('\t'));
    int coluna = 0;
    int linha = 0;
    GetPosicaoLegenda(coluna, linha);
    double esquerda = 0.0;
    double topo = 0.0;
    CPaginaWord::PosicaoLegenda(doc, coluna, linha, y, esquerda, topo);
    // A first size, measured from the raw text, because the box must exist before a table can go
    // into it. When there are rows, it is replaced at the end by the table's real size.
    const QSizeF tamanho = CWordDocument::MedeTexto(texto, QStringLiteral("Arial"), 8.0, 1000.0);
    const int caixa = doc.AddCaixaTexto(esquerda, topo, tamanho.width(), tamanho.height(),
                                        QStringLiteral("OrvoLegenda%1").arg(doc.GetNumCaixas() + 1));
    CPaginaWord::ExigeEstilo(doc, legenda);
    // A legend without lines is its box alone.
    if (n == 0)
        return;
    const int tabela = doc.AddTabelaCaixa(caixa, n, 2);
    doc.SetBordas(tabela, false);
    doc.SetEstiloTabela(tabela, legenda);
    // Exact row heights make the box height predictable: with an 8 point style and 5 entries, rows
    // are 10 high and the box is (5 + 1) * 10 = 60.
    const double alturaLinha = doc.GetTamanhoFonte(legenda) + 2.0;
    doc.SetAlturaLinhas(tabela, alturaLinha, CWordDocument::AlturaExacta);
    CPaginaWord::PreencheLegenda(doc, tabela, m_labels, m_values);
    doc.AjustaColunas(tabela);
    // The column widths are read only after AjustaColunas has fitted them to the text; the extra 5
    // is slack beside the table.
    doc.SetTamanhoCaixa(caixa, doc.GetLarguraColuna(tabela, 1) + doc.GetLarguraColuna(tabela, 2) + 5.0,
                        (n + 1) * alturaLinha);
}

void TurmaHorario::WordResumo(CWordDocument& doc, double) {
    const TEpoca* epoca = GetEpocaSaida();
    if (!epoca || !epoca->GetLegenda_Turmas())
        return;
    const QString legenda = QStringLiteral("OrvoLegenda");
    doc.AddParagrafo(QString(), QString());
    const int n = SetInfo(GetTextoDiscs(), QLatin1Char('\t'));
    const bool quatro = quatroColunas(epoca);
    // With an owner the row count is its maximum, not this Turma's own n, so the table size does
    // not depend on how many entries this Turma has.
    const int lc = m_pOwner ? m_pOwner->GetMaxValorTurma() : n;
    // Rounds half up, so an odd count keeps its last pair: 7 entries give floor(4.0) = 4 rows, 6
    // give 3.
    const int linhas = quatro ? static_cast<int>(std::floor(lc * 0.5 + 0.5)) : lc;
    if (m_pDirector) {
        const QString estilo = QStringLiteral("OrvoDirectorTurma");
        CPaginaWord::ExigeEstilo(doc, estilo);
        const int director = doc.AddTabela(1, 2);
        doc.SetEstiloTabela(director, estilo);
        doc.SetBordas(director, true);
        doc.SetTextoCelula(director, 1, 1, QStringLiteral("Director de Turma"));
        doc.SetTextoCelula(director, 1, 2, m_pDirector->GetNome());
        // Word joins tables that touch, so an empty paragraph keeps this one apart from the
        // legend.
        doc.AddParagrafo(QString(), QString());
    }
    CPaginaWord::ExigeEstilo(doc, legenda);
    // A legend without lines writes no table.
    if (linhas <= 0)
        return;
    const int tabela = doc.AddTabela(linhas, quatro ? 4 : 2);
    doc.SetEstiloTabela(tabela, legenda);
    doc.SetBordas(tabela, true);
    doc.SetAlturaLinhas(tabela, doc.GetTamanhoFonte(legenda) + 3.0, CWordDocument::AlturaExacta);
    doc.SetCentroVertical(tabela, 0);
    CPaginaWord::PreencheLegenda(doc, tabela, m_labels, m_values);
}

double TurmaHorario::WordAlturaInfo(CWordDocument& doc) {
    const QString legenda = QStringLiteral("OrvoLegenda");
    CPaginaWord::ExigeEstilo(doc, legenda);
    const double f = doc.GetTamanhoFonte(legenda);
    const int lc = m_pOwner ? m_pOwner->GetMaxValorTurma() : 0;
    const int k = quatroColunas(GetEpocaSaida()) ? static_cast<int>(std::floor(lc * 0.5 + 0.5)) : lc;
    // One row more than the legend holds is reserved. With an 8 point style, a maximum of 7 and
    // four columns, k is 4 and the height 11 * 5 = 55, before the director's row is added.
    double altura = (f + 3.0) * (k + 1);
    if (m_pDirector) {
        const QString estilo = QStringLiteral("OrvoDirectorTurma");
        CPaginaWord::ExigeEstilo(doc, estilo);
        altura += doc.GetTamanhoFonte(estilo) + 3.0;
    }
    return altura;
}
