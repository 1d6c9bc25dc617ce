/*
 * Lays a report table out on pages measured in 600-dpi pixels and draws them with QPainter. The
 * constructor does the measuring once: column widths, the height of the title block and headings,
 * the lines that fit, and the run of display positions on each page. DesenhaPagina then draws from
 * those stored figures, so both must use the same fonts, gaps and widths. The object holds a
 * reference to the table, which must outlive it and keep its lines and order while pages are
 * drawn, because pages are stored as positions in the display order.
 */
#include "reports/ReportImpressao.h"

#include "model/print/PaginasImpressao.h"
#include "reports/ReportTable.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

// Day and month go unpadded while hour and minute take two digits: 5 March 2024 at 9:07 reads
// "5/3/2024, às 09:07. ".
QString RodapeRelatorio(const QDateTime& momento) {
    const QDate d = momento.date();
    const QTime t = momento.time();
    return QStringLiteral("Relatório elaborado em %1/%2/%3, às %4:%5. ")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

// `posicao` counts the lines placed so far, so it is the first position of the next page opened.
// Sizes {3, 4, 2} at 5 lines per page give the pages (0, 3), (3, 4) and (7, 2).
std::vector<SPaginaRelatorio> PaginaBlocos(const std::vector<int>& tamanhos, int linhasPorPagina) {
    // At least one line per page, since with 0 the loop below would place nothing and never end.
    const int porPagina = std::max(1, linhasPorPagina);
    std::vector<SPaginaRelatorio> paginas(1);
    int posicao = 0;
    for (int tamanho : tamanhos) {
        SPaginaRelatorio* actual = &paginas.back();
        // The test for lines already on the page keeps a block taller than a page from leaving an
        // empty page before it.
        if (actual->numLinhas > 0 && actual->numLinhas + tamanho > porPagina) {
            paginas.push_back({posicao, 0});
            // The pointer is taken again after each push_back, which may move the vector's
            // elements.
            actual = &paginas.back();
        }
        // A block taller than a page fills whole pages first.
        int resto = tamanho;
        // A block of 12 lines at 5 per page gives (0, 5), (5, 5) and (10, 2), and the next block
        // may share that last page. The comparison is strict, so a block that fills the page
        // exactly opens no empty page after it.
        while (actual->numLinhas + resto > porPagina) {
            const int cabe = porPagina - actual->numLinhas;
            actual->numLinhas += cabe;
            resto -= cabe;
            posicao += cabe;
            paginas.push_back({posicao, 0});
            actual = &paginas.back();
        }
        actual->numLinhas += resto;
        posicao += resto;
    }
    return paginas;
}

namespace {

// One clock for the whole program, created on first use; SetRelogio replaces it through the
// reference returned here.
std::function<QDateTime()>& Relogio() {
    static std::function<QDateTime()> relogio = [] { return QDateTime::currentDateTime(); };
    return relogio;
}

constexpr int kAlinhamento =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextExpandTabs;

} // namespace

QFont ReportImpressao::Fonte(const QString& familia, int pontos, bool negrito) {
    QFont f(familia);
    // The size is set in pixels so that text measured without a painter agrees with the page: 9
    // points give 75 pixels and 16 give 133, rounded down.
    f.setPixelSize(pontos * Dpi / 72);
    f.setBold(negrito);
    return f;
}

void ReportImpressao::SetRelogio(std::function<QDateTime()> relogio) {
    Relogio() = relogio ? std::move(relogio) : [] { return QDateTime::currentDateTime(); };
}

QDateTime ReportImpressao::Agora() {
    return Relogio()();
}

// The steps depend on each other: widths decide how headings wrap, the heading height decides how
// many lines fit, and that number decides the pages.
ReportImpressao::ReportImpressao(const ReportTable& tabela, QSize pagina, const std::vector<int>& larguras)
    : m_Tabela(tabela), m_Pagina(pagina) {
    const QFontMetrics ecra{QFont()};
    std::vector<int> ecraLarguras;
    int total = 0;
    for (int c = 0; c < tabela.NumColunas(); ++c) {
        const ReportColuna& coluna = tabela.colunas[static_cast<size_t>(c)];
        if (!coluna.impressa)
            continue;
        // `larguras` is indexed by the table's column, counting those not printed; m_Colunas and
        // m_Larguras are indexed by printed column and stay parallel.
        int w = c < static_cast<int>(larguras.size()) ? larguras[static_cast<size_t>(c)] : 0;
        if (w <= 0)
            w = coluna.largura > 0 ? coluna.largura : ecra.horizontalAdvance(coluna.cabecalho) + 15;
        m_Colunas.push_back(c);
        ecraLarguras.push_back(w);
        total += w;
    }
    // Screen widths 100, 50 and 50 over 4000 usable pixels become 2000, 1000 and 1000. The
    // division rounds down, so the columns together do not exceed the usable width.
    const int util = std::max(1, m_Pagina.width() - 2 * Margem);
    for (int w : ecraLarguras)
        m_Larguras.push_back(total > 0 ? static_cast<int>(static_cast<long long>(util) * w / total) : 0);

    const QFontMetrics corpo(Fonte(QStringLiteral("Times New Roman"), 9));
    m_nAlturaLinha = corpo.height();
    // A font may report no leading; half a line height then separates the lines.
    m_nIntervalo = corpo.leading() > 0 ? corpo.leading() : m_nAlturaLinha / 2;
    m_nTopoCabecalhos = Cabecalho(nullptr) + 2 * m_nIntervalo + 2 * m_nAlturaLinha;
    // Headings wider than their column wrap within it.
    const QFontMetrics negrito(Fonte(QStringLiteral("Times New Roman"), 12, true));
    m_nAlturaCabecalhos = negrito.height();
    for (size_t i = 0; i < m_Colunas.size(); ++i) {
        const QString& texto = tabela.colunas[static_cast<size_t>(m_Colunas[i])].CabecalhoImpresso();
        // The wrapping width must be the one DesenhaPagina draws the heading in, or a wrapped
        // heading could need more height than is reserved.
        const QRect r = negrito.boundingRect(QRect(0, 0, std::max(1, m_Larguras[i] - Espaco), 100000),
                                             Qt::TextWordWrap, texto);
        m_nAlturaCabecalhos = std::max(m_nAlturaCabecalhos, r.height());
    }
    // DesenhaPagina starts its first line at this same y; change both together.
    const int topoLinhas = m_nTopoCabecalhos + m_nAlturaCabecalhos + 2 * m_nIntervalo;
    // The footer takes the last two line heights.
    const int fundo = m_Pagina.height() - 2 * m_nAlturaLinha - m_nIntervalo;
    m_nLinhasPorPagina = std::max(1, (fundo - topoLinhas) / (m_nAlturaLinha + m_nIntervalo));

    std::vector<int> tamanhos;
    const std::vector<int> blocos = tabela.Blocos();
    for (int b : tabela.GetOrdem()) {
        const size_t i = static_cast<size_t>(b);
        const int fim = i + 1 < blocos.size() ? blocos[i + 1] : static_cast<int>(tabela.linhas.size());
        tamanhos.push_back(fim - blocos[i]);
    }
    m_Paginas = PaginaBlocos(tamanhos, m_nLinhasPorPagina);
}

// Measuring and drawing share one path, so the headings start below the titles just as the
// constructor computed. The first line is larger than the rest.
int ReportImpressao::Cabecalho(QPainter* painter) const {
    QStringList linhas{m_Tabela.tituloEpoca, m_Tabela.subTituloEpoca};
    linhas += m_Tabela.linhasTitulo;
    const int largura = std::max(1, m_Pagina.width() - 2 * Margem);
    int y = 10;
    for (int i = 0; i < linhas.size(); ++i) {
        const QFont fonte =
            i == 0 ? Fonte(QStringLiteral("Times New Roman"), 16) : Fonte(QStringLiteral("Arial"), 9);
        const QRect medida = QFontMetrics(fonte).boundingRect(QRect(Margem, y, largura, 100000),
                                                              Qt::AlignHCenter | Qt::TextWordWrap, linhas[i]);
        // An empty title still takes one line of its font's height.
        const QRect caixa(Margem, y, largura, std::max(medida.height(), QFontMetrics(fonte).height()));
        if (painter) {
            painter->setFont(fonte);
            painter->drawText(caixa, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextExpandTabs, linhas[i]);
        }
        // QRect::bottom() is the last row inside the box, hence the + 1; the 5 is the gap to the
        // next line, taken off again after the last one.
        y = caixa.bottom() + 1 + 5;
    }
    return y - 5;
}

void ReportImpressao::DesenhaPagina(QPainter& painter, int pagina) const {
    if (pagina < 0 || pagina >= NumPaginas())
        return;
    painter.save();
    painter.setPen(Qt::black);
    Cabecalho(&painter);

    painter.setFont(Fonte(QStringLiteral("Times New Roman"), 12, true));
    int x = Margem;
    for (size_t i = 0; i < m_Colunas.size(); ++i) {
        const ReportColuna& coluna = m_Tabela.colunas[static_cast<size_t>(m_Colunas[i])];
        painter.drawText(
            QRect(x, m_nTopoCabecalhos, std::max(1, m_Larguras[i] - Espaco), m_nAlturaCabecalhos),
            Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, coluna.CabecalhoImpresso());
        x += m_Larguras[i];
    }

    painter.setFont(Fonte(QStringLiteral("Times New Roman"), 9));
    const std::vector<int> exibidas = m_Tabela.LinhasExibidas();
    const SPaginaRelatorio& p = m_Paginas[static_cast<size_t>(pagina)];
    int y = m_nTopoCabecalhos + m_nAlturaCabecalhos + 2 * m_nIntervalo;
    // Starts empty on each page, so a page's first text in the column that omits repeats is
    // printed even if the previous page ended with it. Empty cells leave it as it is: "A", "", "A"
    // prints only the first "A".
    QString ultimo;
    for (int pos = p.primeira; pos < p.primeira + p.numLinhas; ++pos) {
        const ReportLinha& linha = m_Tabela.linhas[static_cast<size_t>(exibidas[static_cast<size_t>(pos)])];
        painter.setPen(linha.cor.isValid() ? linha.cor : QColor(Qt::black));
        x = Margem;
        for (size_t i = 0; i < m_Colunas.size(); ++i) {
            QString texto = linha.TextoImpresso(m_Colunas[i]);
            if (m_Colunas[i] == m_Tabela.colunaSemRepetir && !texto.isEmpty()) {
                if (texto == ultimo)
                    texto.clear();
                else
                    ultimo = texto;
            }
            // A text wider than its column ends in "…" rather than running into the next one.
            const int largura = std::max(1, m_Larguras[i] - Espaco);
            painter.drawText(QRect(x, y, largura, m_nAlturaLinha), kAlinhamento,
                             painter.fontMetrics().elidedText(texto, Qt::ElideRight, largura));
            x += m_Larguras[i];
        }
        y += m_nAlturaLinha + m_nIntervalo;
    }

    painter.setPen(Qt::black);
    painter.setFont(Fonte(QStringLiteral("Arial"), 8));
    // The page number and the footer take the last two line heights, which the constructor kept
    // free. The clock is read as each page is drawn.
    const int w = m_Pagina.width();
    const int h = m_Pagina.height();
    painter.drawText(QRect(0, h - 2 * m_nAlturaLinha, w, m_nAlturaLinha), Qt::AlignCenter | Qt::TextDontClip,
                     QString::number(pagina + 1));
    painter.drawText(QRect(0, h - m_nAlturaLinha, w, m_nAlturaLinha), Qt::AlignCenter | Qt::TextDontClip,
                     RodapeRelatorio(Agora()));
    painter.restore();
}

QSize ReportImpressao::Pagina(const QPagedPaintDevice& dispositivo) {
    return dispositivo.pageLayout().paintRectPixels(Dpi).size();
}

int ReportImpressao::Imprime(const ReportTable& tabela, QPagedPaintDevice& dispositivo,
                             const std::vector<int>& larguras) {
    // The layout is made for the device's printable area and lives until the call below returns,
    // as the callback refers to it.
    const ReportImpressao impressao(tabela, Pagina(dispositivo), larguras);
    const std::vector<int> paginas = CPaginasImpressao::Imprime(
        dispositivo, impressao.NumPaginas(),
        [&impressao](QPainter& painter, int p) { impressao.DesenhaPagina(painter, p); });
    return static_cast<int>(paginas.size());
}
