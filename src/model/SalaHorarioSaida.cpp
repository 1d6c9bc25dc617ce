/*
 * Renders one room's timetable as text, HTML and Word. The HTML and Word writers follow the legend
 * options of the term, and without a term they fall back to fixed choices. Both Word legends start
 * from the same text: GetTextoTurmas writes it and SetInfo splits it into m_labels and m_values,
 * replacing what those held, before PreencheLegenda fills a table from them. WordAlturaInfo
 * repeats the row formula of WordResumo, so the two have to change together.
 */
#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/PaginaWord.h"
#include "model/SalaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/WordDocument.h"

#include <algorithm>
#include <cmath>

// The stop belongs here because once the base destructor runs, virtual calls no longer reach the
// room's overrides.
SalaHorario::~SalaHorario() {
    // The export worker reads this timetable: it ends before any part goes.
    StopExport();
}

QString& SalaHorario::GetSigla(QString& text) const {
    text = GetNome();
    return text;
}

QString& SalaHorario::GetNomeFicheiro(QString& text) const {
    text = QStringLiteral("sala_%1").arg(GetNome());
    return text;
}

void SalaHorario::GetCabecalhoTexto(QString& out) const {
    QString titulo;
    QString subTitulo;
    GetTituloEpoca(titulo);
    GetSubTituloEpoca(subTitulo);
    const TEpoca* corrente = GetEpoca();
    out += titulo + QLatin1Char('\n') + subTitulo + QStringLiteral("\n\n\n");
    // The two-argument arg() fills both places in one pass, so a room name containing "%2" stays
    // as it is. The year is left empty without a current term.
    out += QStringLiteral("Sala : %1\t\t\t\t\t\t\tAno Letivo: %2\n\n")
               .arg(GetNome(), corrente ? corrente->GetSigla() : QString());
}

// ---- HTML ---------------------------------------------------------------------------------

void SalaHorario::WriteHtmlCabecalho(QString& out) const {
    AbreCabecalhoHtml(out);
    out += QStringLiteral("<tr>\n<td>Sala: %1</td>\n").arg(Html(GetNome()));
    out += PeriodoHtml();
    FechaCabecalhoHtml(out);
}

int SalaHorario::GetHtmlCelula(int dia, int hora, QString& text, const TEpoca* epoca) const {
    const bool mostraNome = epoca && epoca->GetLeg_Turmas_Nome_Disciplina();
    const bool siglaTurma = epoca && epoca->GetSalas_Sigla_Turma();
    const bool legenda = epoca && epoca->GetLegenda_Salas();
    const bool nomes = epoca && epoca->GetLeg_Salas_Nome_Docente() && legenda;
    // Without the class's sigla the teachers' codes tell the lessons apart.
    const bool codigos = (epoca && epoca->GetLeg_Salas_Codigo_Docente() && legenda) || !siglaTurma;
    // ContaHorasHtml merges following hours by comparing these texts, so the text may hold only
    // what the reader should see as different.
    return ContaHorasHtml(hora, text, [&](int h, QString& texto) {
        const AulaList* aulas = m_pGrelha->GetDia(dia).GetAulas(h);
        if (!aulas || aulas->empty())
            return false;
        QStringList partes;
        for (const Aula* aula : *aulas) {
            const DiscAtrib* disc = aula->GetDiscAtrib();
            // Text-only items, such as a reservation, have no assignment and add nothing to the
            // cell.
            if (!disc)
                continue;
            QString parte =
                disc->GetTextoHtml(dia, h, mostraNome, false, siglaTurma) + QStringLiteral("<br/>");
            if (codigos || nomes)
                parte += disc->GetProfessoresHtml(codigos, nomes);
            partes << parte;
        }
        // Each part already has a break after its lesson text, so two lessons without teachers
        // come out as "X<br/><br/>Y<br/>", with an empty line between them.
        texto = partes.join(QStringLiteral("<br/>"));
        return true;
    });
}

// ---- Word ---------------------------------------------------------------------------------

double SalaHorario::WordCabecalho(CWordDocument& doc) {
    const TEpoca* epoca = GetEpocaSaida();
    const int tabela = CPaginaWord::TabelaCabecalho(doc, 1);
    int m = CPaginaWord::TextoCelula(doc, tabela, 1, 1, QStringLiteral("Sala : ") + GetNome(),
                                     QStringLiteral("OrvoSiglaSala"));
    m = std::max(
        m, CPaginaWord::TextoCelula(doc, tabela, 1, 2,
                                    QStringLiteral("Ano Letivo: ") + (epoca ? epoca->GetSigla() : QString()),
                                    QStringLiteral("OrvoAnoLectivo")));
    return CPaginaWord::Fecho(doc, tabela, m);
}

void SalaHorario::WordLegenda(CWordDocument& doc, double y) {
    const TEpoca* epoca = GetEpocaSaida();
    if (!epoca || !epoca->GetLegenda_Salas())
        return;
    const QString estilo = QStringLiteral("OrvoLegenda");
    QString texto;
    GetTextoTurmas(texto);
    const int n = SetInfo(texto, QLatin1Char('\t'));
    int coluna = 0;
    int linha = 0;
    GetPosicaoLegenda(coluna, linha);
    double esquerda = 0.0;
    double topo = 0.0;
    CPaginaWord::PosicaoLegenda(doc, coluna, linha, y, esquerda, topo);
    // This size is provisional; the box gets its final one below, once the table's columns have
    // been fitted to their contents.
    const QSizeF tamanho = CWordDocument::MedeTexto(texto, QStringLiteral("Arial"), 8.0, 1000.0);
    const int caixa = doc.AddCaixaTexto(esquerda, topo, tamanho.width(), tamanho.height(), estilo);
    CPaginaWord::ExigeEstilo(doc, estilo);
    // A legend without lines is its box alone.
    if (n == 0)
        return;
    const int tabela = doc.AddTabelaCaixa(caixa, n, 2);
    doc.SetBordas(tabela, false);
    doc.SetEstiloTabela(tabela, estilo);
    const double alturaLinha = doc.GetTamanhoFonte(estilo) + 2.0;
    doc.SetAlturaLinhas(tabela, alturaLinha, CWordDocument::AlturaExacta);
    CPaginaWord::PreencheLegenda(doc, tabela, m_labels, m_values, epoca->GetLeg_Salas_Codigo_Docente() != 0,
                                 epoca->GetLeg_Salas_Nome_Docente() != 0);
    doc.AjustaColunas(tabela);
    // The height leaves one row spare: with a font of 8 and 3 lines, rows are 10 high and the box
    // 40.
    doc.SetTamanhoCaixa(caixa, doc.GetLarguraColuna(tabela, 1) + doc.GetLarguraColuna(tabela, 2) + 5.0,
                        (n + 1) * alturaLinha);
}

void SalaHorario::WordResumo(CWordDocument& doc, double) {
    const TEpoca* epoca = GetEpocaSaida();
    if (!epoca || !epoca->GetLegenda_Salas())
        return;
    const QString estilo = QStringLiteral("OrvoLegenda");
    doc.AddParagrafo(QString(), QString());
    QString texto;
    GetTextoTurmas(texto);
    SetInfo(texto, QLatin1Char('\t'));
    const int lr = m_pOwner ? m_pOwner->GetMaxValorSala() : 0;
    // Half of the owner's value, rounded up, since four columns hold two label and value pairs per
    // row: 5 gives 3 rows, 4 gives 2. The count does not come from this room's own lines.
    const int linhas = static_cast<int>(std::floor(lr * 0.5 + 0.5));
    CPaginaWord::ExigeEstilo(doc, estilo);
    // A legend without lines writes no table.
    if (linhas <= 0)
        return;
    const int tabela = doc.AddTabela(linhas, 4);
    doc.SetEstiloTabela(tabela, estilo);
    doc.SetBordas(tabela, true);
    doc.SetAlturaLinhas(tabela, doc.GetTamanhoFonte(estilo) + 3.0, CWordDocument::AlturaExacta);
    doc.SetCentroVertical(tabela, 0);
    CPaginaWord::PreencheLegenda(doc, tabela, m_labels, m_values, epoca->GetLeg_Salas_Codigo_Docente() != 0,
                                 epoca->GetLeg_Salas_Nome_Docente() != 0);
    doc.AjustaColunas(tabela);
}

double SalaHorario::WordAlturaInfo(CWordDocument& doc) {
    const QString estilo = QStringLiteral("OrvoLegenda");
    CPaginaWord::ExigeEstilo(doc, estilo);
    const double f = doc.GetTamanhoFonte(estilo);
    const int lr = m_pOwner ? m_pOwner->GetMaxValorSala() : 0;
    // Same row count as WordResumo plus two rows: with a font of 8 and a value of 5 this is 14 *
    // (3 + 2) = 70. Without an owner only the two extra rows count.
    return (f + 6.0) * (static_cast<int>(std::floor(lr * 0.5 + 0.5)) + 2);
}
