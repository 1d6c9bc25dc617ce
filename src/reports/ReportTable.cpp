/*
 * Keeps a report list's lines and derives from them what is shown, printed and exported. Sorting
 * changes only m_Ordem, an order of block indices; Actualiza turns it into m_Posicoes, which the
 * reading methods use to go from a display position to a line. Those members are a cache rebuilt
 * on demand, when the number of lines changes or SetOrdem marks it stale. A heading click runs
 * through ClicaCabecalho, Recalcula and Ordena, in that order.
 */
#include "reports/ReportTable.h"

#include "model/Epoca.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

QString ReportLinha::TextoImpresso(int coluna) const {
    // Once a line has any printed cells, a column missing from them prints empty and does not fall
    // back to the screen text.
    if (impressos.isEmpty())
        return Texto(coluna);
    return coluna >= 0 && coluna < impressos.size() ? impressos[coluna] : QString();
}

void ReportTable::SetEpoca(const TEpoca* epoca, const QString& linha) {
    tituloEpoca = epoca ? epoca->GetTitulo() : QString();
    subTituloEpoca = epoca ? epoca->GetSubTitulo() : QString();
    // Each call with a `linha` appends another title line, whereas the title and subtitle are
    // replaced. Without a term the line ends after " da Época: ".
    if (!linha.isEmpty())
        linhasTitulo << linha + QStringLiteral(" da Época: ") + (epoca ? epoca->GetSigla() : QString());
}

ReportColuna& ReportTable::AddColuna(const QString& cabecalho, int largura, int tipo, bool ordena,
                                     bool ascendente, bool impressa) {
    ReportColuna c;
    c.cabecalho = cabecalho;
    c.largura = largura;
    c.tipo = tipo;
    c.ordena = ordena;
    c.ascendente = ascendente;
    c.impressa = impressa;
    colunas.push_back(c);
    // The reference lasts until the next column is added, as the vector may then move its
    // elements; the same holds for AddLinha and lines.
    return colunas.back();
}

ReportLinha& ReportTable::AddLinha(const QStringList& textos, bool cabeca) {
    ReportLinha l;
    l.textos = textos;
    // The first line heads a block whatever the caller asks, so that every line has a block to
    // belong to.
    l.cabeca = cabeca || linhas.empty();
    linhas.push_back(l);
    return linhas.back();
}

std::vector<int> ReportTable::Blocos() const {
    Actualiza();
    return m_Blocos;
}

const std::vector<int>& ReportTable::GetOrdem() const {
    Actualiza();
    return m_Ordem;
}

void ReportTable::SetOrdem(const std::vector<int>& ordem) {
    m_Ordem = ordem;
    // No line count equals this value, so the next reading rebuilds the positions even though the
    // number of lines is the same.
    m_nLinhasVistas = static_cast<size_t>(-1);
}

void ReportTable::Actualiza() const {
    // Only the count is compared: a change of `cabeca` in existing lines is taken in once the
    // count changes or SetOrdem is called.
    if (m_nLinhasVistas == linhas.size())
        return;
    m_Blocos.clear();
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        if (linhas[static_cast<size_t>(i)].cabeca || m_Blocos.empty())
            m_Blocos.push_back(i);
    }
    // An order of the right size is kept, so a sort survives the rebuild; otherwise the blocks
    // return to line order.
    if (m_Ordem.size() != m_Blocos.size()) {
        m_Ordem.resize(m_Blocos.size());
        for (size_t i = 0; i < m_Ordem.size(); ++i)
            m_Ordem[i] = static_cast<int>(i);
    }
    m_Posicoes.clear();
    m_Posicoes.reserve(linhas.size());
    for (size_t k = 0; k < m_Ordem.size(); ++k) {
        const size_t b = static_cast<size_t>(m_Ordem[k]);
        const int fim = b + 1 < m_Blocos.size() ? m_Blocos[b + 1] : static_cast<int>(linhas.size());
        for (int l = m_Blocos[b]; l < fim; ++l)
            m_Posicoes.push_back({l, static_cast<int>(k)});
    }
    m_nLinhasVistas = linhas.size();
}

std::vector<int> ReportTable::LinhasExibidas() const {
    Actualiza();
    std::vector<int> exibidas;
    exibidas.reserve(m_Posicoes.size());
    for (const SPosicao& p : m_Posicoes)
        exibidas.push_back(p.linha);
    return exibidas;
}

QString ReportTable::TextoExibido(int posicao, int coluna) const {
    Actualiza();
    if (posicao < 0 || posicao >= static_cast<int>(m_Posicoes.size()))
        return QString();
    const SPosicao& p = m_Posicoes[static_cast<size_t>(posicao)];
    const ReportLinha& linha = linhas[static_cast<size_t>(p.linha)];
    // Lines inside a block show their own column 0; only the line that heads it takes the
    // positional text.
    if (coluna != 0 || primeiraColunaOrdena || !linha.cabeca)
        return linha.Texto(coluna);
    // The running number of the block shown at this place.
    return linhas[static_cast<size_t>(m_Blocos[static_cast<size_t>(p.bloco)])].Texto(0);
}

QStringList ReportTable::CamposExportados(int posicao) const {
    Actualiza();
    if (posicao < 0 || posicao >= static_cast<int>(m_Posicoes.size()))
        return {};
    const ReportLinha& linha = linhas[static_cast<size_t>(m_Posicoes[static_cast<size_t>(posicao)].linha)];
    if (!linha.exportada)
        return {};
    QStringList campos;
    // A line with its own export fields replaces the cells completely, and its `extras` are not
    // added.
    if (!linha.exporta.isEmpty()) {
        campos = linha.exporta;
        if (!primeiraColunaOrdena)
            campos[0] = TextoExibido(posicao, 0);
        return campos;
    }
    for (int c = 0; c < NumColunas(); ++c)
        campos << TextoExibido(posicao, c);
    return campos + linha.extras;
}

bool ReportTable::ClicaCabecalho(int coluna, const TabHora* tab) {
    if (coluna < 0 || coluna >= NumColunas() || (coluna == 0 && !primeiraColunaOrdena))
        return false;
    ReportColuna& c = colunas[static_cast<size_t>(coluna)];
    if (!c.ordena)
        return false;
    // The inverted direction stays in the column, so the next click sorts the other way.
    c.ascendente = !c.ascendente;
    // The figures of the moment first, so that the order is the one of what the refill shows.
    Recalcula(tab);
    Ordena(coluna, c.ascendente);
    return true;
}

void ReportTable::Recalcula(const TabHora* tab) {
    if (!recalculo || !tab)
        return;
    // The blocks and the order must describe the old lines before any is dropped, because the loop
    // and the order below are read against them.
    Actualiza();
    // Each block's new index (-1 when its first line has gone); a line of a block whose first
    // line has gone goes with it.
    std::vector<ReportLinha> ficam;
    ficam.reserve(linhas.size());
    std::vector<int> novoBloco(m_Blocos.size(), -1);
    int blocos = 0;
    bool blocoFica = false;
    for (size_t i = 0, b = 0; i < linhas.size(); ++i) {
        ReportLinha& l = linhas[i];
        const bool cabeca = b < m_Blocos.size() && m_Blocos[b] == static_cast<int>(i);
        // Called for every line, even one whose block is already going. A line inside a block that
        // has lost its record is dropped alone.
        const bool existe = recalculo(tab, l);
        if (cabeca) {
            blocoFica = existe;
            if (blocoFica)
                novoBloco[b] = blocos++;
            ++b;
        }
        if (blocoFica && existe)
            ficam.push_back(std::move(l));
    }
    std::vector<int> ordem;
    ordem.reserve(static_cast<size_t>(blocos));
    // Carries the old order over to the new indices. With the order {2, 0, 1} and block 0 gone,
    // the new indices are {-1, 0, 1} and the order becomes {1, 0}.
    for (int b : m_Ordem)
        if (novoBloco[static_cast<size_t>(b)] >= 0)
            ordem.push_back(novoBloco[static_cast<size_t>(b)]);
    linhas = std::move(ficam);
    // Numbers are given in line order, not display order, because TextoExibido looks them up by
    // display place.
    if (!primeiraColunaOrdena) {
        int n = 0;
        for (ReportLinha& l : linhas) {
            if (l.cabeca && !l.textos.isEmpty())
                l.textos[0] = QString::number(++n);
        }
    }
    // Needed even if no line went, since the cache would otherwise see an unchanged count.
    SetOrdem(ordem);
}

ReportTable ReportTable::ParaImprimir(const TabHora* tab) const {
    // Works on a copy, so new figures, dropped lines and renumbering stay out of the list on
    // screen.
    ReportTable impressa = *this;
    if (recalculaImpressao)
        impressa.Recalcula(tab);
    return impressa;
}

void ReportTable::Ordena(int coluna, bool ascendente) {
    if (coluna < 0 || coluna >= NumColunas())
        return;
    const int tipo = colunas[static_cast<size_t>(coluna)].tipo;
    Actualiza();
    const std::vector<int> blocos = m_Blocos;
    std::vector<QString> chaves;
    std::vector<int> nova;
    std::vector<int> semChave;
    // Starts from the current order, so blocks with equal keys keep the order of the previous
    // sort.
    for (int b : m_Ordem) {
        const ReportLinha& primeira = linhas[static_cast<size_t>(blocos[static_cast<size_t>(b)])];
        if (primeira.Texto(0).trimmed().isEmpty()) {
            semChave.push_back(b);
            continue;
        }
        const QString chave = primeira.Texto(coluna).trimmed();
        size_t pos = 0;
        // Each key goes before the first placed key it precedes, or at the end. Ascending numbers
        // 10, 2.5, 10 end as 2.5, then the two tens in their earlier order. This needs no
        // consistent ordering from Precede, which for dates answers false against a text that is
        // no date.
        while (pos < chaves.size() && !Precede(chave, chaves[pos], tipo, ascendente))
            ++pos;
        chaves.insert(chaves.begin() + static_cast<std::ptrdiff_t>(pos), chave);
        nova.insert(nova.begin() + static_cast<std::ptrdiff_t>(pos), b);
    }
    nova.insert(nova.end(), semChave.begin(), semChave.end());
    SetOrdem(nova);
    m_nColunaOrdenada = coluna;
    m_bAscendente = ascendente;
}

namespace {

const QCollator& Colacao() {
    static const QCollator colacao = [] {
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Portugal)};
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return colacao;
}

// "d / m / yyyy" as the lists write dates (the blanks optional); invalid otherwise.
QDate Data(const QString& texto) {
    // The groups are day, month and year, the reverse of what QDate takes. "31/2/2024" fits the
    // pattern but still gives an invalid date.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*/\\s*(\\d{4})$"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace

// Reads an optional sign, ASCII digits and one point, and stops at anything else: "12.5 h" gives
// 12.5, "1,5" gives 1 and "-" gives 0.
double ReportTable::Numero(const QString& texto) {
    const QString t = texto.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    int fim = i;
    bool ponto = false;
    bool digitos = false;
    while (fim < t.size()) {
        const QChar c = t[fim];
        if (c.isDigit() && c.unicode() < 128) {
            digitos = true;
        } else if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
        } else {
            break;
        }
        ++fim;
    }
    return digitos ? t.left(fim).toDouble() : 0.0;
}

bool ReportTable::Precede(const QString& chave, const QString& colocada, int tipo, bool ascendente) {
    int c = 0;
    switch (tipo) {
    case ReportColuna::TipoTexto:
        c = Colacao().compare(chave, colocada);
        break;
    case ReportColuna::TipoNumero: {
        const double a = Numero(chave);
        const double b = Numero(colocada);
        c = a < b ? -1 : (a > b ? 1 : 0);
        break;
    }
    case ReportColuna::TipoCodigo:
        c = QString::compare(chave, colocada, Qt::CaseSensitive);
        break;
    case ReportColuna::TipoData: {
        const QDate a = Data(chave);
        const QDate b = Data(colocada);
        // With false the search moves on past the placed text, so a real date can still find its
        // place among the dates after it.
        if (!a.isValid() || !b.isValid())
            return false;
        c = a < b ? -1 : (a > b ? 1 : 0);
        break;
    }
    default:
        // A kind without comparison puts each key after those already placed, which keeps the
        // order.
        return false;
    }
    // Equal keys answer false in both directions, which is what makes the sort stable when
    // descending too.
    return ascendente ? c < 0 : c > 0;
}
