/*
 * Shows a map document in a grid and prints, previews or exports it. Screen and paper are
 * separate: the grid control does the first, while Imprime splits the map into pages with Paginas
 * and paints each with DesenhaPagina. Both of these call Mede for fonts, row height and column
 * widths, so they agree as long as they get the same page size. All page measures are pixels at
 * the resolution Dpi.
 */
#include "timetable/GridView.h"

#include "controls/GridWnd.h"
#include "controls/Impressora.h"
#include "controls/PrevisaoImpressao.h"
#include "framework/FramePrincipal.h"
#include "model/print/PaginasImpressao.h"
#include "reports/ReportImpressao.h"
#include "timetable/MapaDoc.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One clock for all views, held in a function-local static; the page footer reads it and
// SetRelogio replaces it.
std::function<QDateTime()>& Relogio() {
    static std::function<QDateTime()> relogio = [] { return QDateTime::currentDateTime(); };
    return relogio;
}

// A font of so many points on the 600-dpi page.
QFont FontePontos(const QString& familia, int pontos, bool negrito = false) {
    QFont f(familia);
    // A point is 1/72 inch, so 8 points at 600 dpi give 4800 / 72 = 66 pixels, rounded down.
    f.setPixelSize(pontos * CGridView::Dpi / 72);
    f.setBold(negrito);
    return f;
}

} // namespace

// Measures for one page size, in page pixels; larguras has one entry per map heading, with the key
// column at 0.
struct CGridView::SMedidas {
    QFont regular, negrito;
    int alturaLinha = 0;
    int intervalo = 0;
    int alturaLinhaTabela = 0;
    int alturaCabecalho = 0;
    std::vector<int> larguras;
};

CGridView::CGridView(CMapaDoc* doc, CFramePrincipal* mainFrame)
    : m_pGrid(new CGridWnd(this)), m_pMainFrame(mainFrame) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pGrid);
    QFont f = font();
    f.setPointSize(8);
    m_pGrid->setFont(f);
    // Row height follows the font set just above, so the font must be set first.
    m_pGrid->verticalHeader()->setDefaultSectionSize(m_pGrid->fontMetrics().height() + 4);
    SetDocument(doc);
    connect(m_pGrid, &CGridWnd::rowDoubleClicked, this, [this](int row) {
        if (CMapaDoc* mapa = GetMapa())
            mapa->OnGridDblClk(row);
    });
    auto* exportar = new QAction(this);
    exportar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The shortcut also works while the focus is in a child such as the grid.
    exportar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(exportar, &QAction::triggered, this, [this] { OnCommand(32946); });
    addAction(exportar);
}

CGridView::~CGridView() = default;

CMapaDoc* CGridView::GetMapa() const {
    // Null when there is no document or it is not a CMapaDoc; callers have to check.
    return qobject_cast<CMapaDoc*>(GetDocument());
}

void CGridView::SetRelogio(std::function<QDateTime()> relogio) {
    // An empty function brings the system clock back, so the footer can call the clock without a
    // check.
    Relogio() = relogio ? std::move(relogio) : [] { return QDateTime::currentDateTime(); };
}

bool CGridView::OnCommand(int id) {
    switch (id) {
    case 32946:
        if (CMapaDoc* mapa = GetMapa())
            mapa->OnExportar();
        // The command counts as handled even when the view has no map.
        return true;
    case 32791: {
        QPrinter printer(QPrinter::HighResolution);
        // The resolution is set before the page count is taken, so that the dialog and Imprime
        // measure the same kind of page.
        printer.setResolution(Dpi);
        printer.setDocName(GetMapa() ? GetMapa()->GetTitle() : QString());
        // The dialog offers the map's pages; only the range chosen there is printed.
        const int numPaginas =
            static_cast<int>(Paginas(printer.pageLayout().paintRectPixels(Dpi).size()).size());
        // At least one page is offered, even when the map yields none.
        if (CImpressora::Pede(&printer, std::max(1, numPaginas), this))
            Imprime(&printer);
        return true;
    }
    case 32790: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(Dpi);
        CPrevisaoImpressao preview(&printer, this);
        // Pages are laid out anew at each paint request, so a change of paper or orientation in
        // the preview is followed.
        connect(&preview, &CPrevisaoImpressao::paintRequested, this, [this](QPrinter* p) { Imprime(p); });
        preview.exec();
        // Back from the preview, the frame is in timetable mode.
        if (m_pMainFrame)
            m_pMainFrame->SetOperationMode(CFramePrincipal::ModoHorario);
        return true;
    }
    default:
        return false;
    }
}

std::optional<bool> CGridView::IsCommandEnabled(int id) const {
    if (id == 32946 || id == 32791 || id == 32790)
        return true;
    // No answer for commands the view does not know, as opposed to false, which would mean
    // disabled.
    return std::nullopt;
}

void CGridView::OnCloseView() {
    CMapaDoc* mapa = GetMapa();
    // A map whose flag is 0 has no open mark to clear.
    if (m_pMainFrame && mapa && mapa->GetFlag())
        m_pMainFrame->SetOpenFlag(mapa->GetFlag(), false);
}

CGridView::SMedidas CGridView::Mede(const QSize& pagina) const {
    SMedidas m;
    m.regular = FontePontos(QStringLiteral("Times New Roman"), 8);
    m.negrito = FontePontos(QStringLiteral("Times New Roman"), 8, true);
    const QFontMetrics fm(m.regular);
    m.alturaLinha = fm.height();
    m.intervalo = std::max(m.alturaLinha / 4, fm.leading());
    // Each table row is two text lines high, with their gaps, because a heading can hold a day and
    // an hour on two lines.
    m.alturaLinhaTabela = 2 * (m.intervalo + m.alturaLinha);
    const QFontMetrics titulo(FontePontos(QStringLiteral("Times New Roman"), 16));
    const QFontMetrics arial(FontePontos(QStringLiteral("Arial"), 9));
    const int largura = pagina.width() - 2 * MargemLateral;
    const CMapaDoc* mapa = GetMapa();
    const auto altura = [&](const QFontMetrics& f, const QString& t) {
        // The height is that of the text wrapped to the width between the side margins, so a long
        // title makes the header taller.
        return f.boundingRect(QRect(0, 0, largura, 100000), Qt::AlignHCenter | Qt::TextWordWrap, t).height();
    };
    // This sum must match what DesenhaCabecalhoPagina draws: three texts with 5 pixels between
    // them and three line steps below. If one changes alone, the rows no longer fit the space
    // Paginas reckons with.
    m.alturaCabecalho = MargemTopo + altura(titulo, mapa ? mapa->GetTitulo() : QString()) + 5 +
                        altura(arial, mapa ? mapa->GetSubTitulo() : QString()) + 5 +
                        altura(arial, mapa ? mapa->GetPrintTitle() : QString()) +
                        3 * (m.intervalo + m.alturaLinha);
    if (mapa)
        for (int i = 0; i < mapa->GetCabecalhos().size(); ++i) {
            // A column is as wide as the widest of its heading and its cell texts, measured in the
            // regular font.
            int w = fm.horizontalAdvance(mapa->GetCabecalhos()[i]);
            for (const QString& t : mapa->GetColumnTexts(i))
                w = std::max(w, fm.horizontalAdvance(t));
            m.larguras.push_back(w);
        }
    return m;
}

std::vector<SGridPagina> CGridView::Paginas(const QSize& pagina) const {
    const SMedidas m = Mede(pagina);
    SGridLayout l;
    l.larguras = m.larguras;
    l.larguraPagina = pagina.width();
    l.margemLateral = MargemLateral;
    l.espacamento = Espacamento;
    l.numLinhas = GetMapa() ? static_cast<int>(GetMapa()->GetLinhas().size()) : 0;
    // One row is taken off for the headings. With height 6000, header 900 and row height 160, 5100
    // / 160 gives 31, so 30 rows fit. The minimum of 1 holds even when the header fills the page.
    l.linhasPorPagina = std::max(1, (pagina.height() - m.alturaCabecalho) / m.alturaLinhaTabela - 1);
    return PaginaGrid(l);
}

int CGridView::DesenhaCabecalhoPagina(QPainter& painter, const QSize& pagina, const SMedidas& m) const {
    const CMapaDoc* mapa = GetMapa();
    int y = MargemTopo;
    // Measures the wrapped text, draws it in just that height and moves y below it, so the calls
    // must come in the order of the page.
    const auto linha = [&](const QFont& fonte, const QString& texto) {
        painter.setFont(fonte);
        const QRect r =
            painter.boundingRect(QRect(MargemLateral, y, pagina.width() - 2 * MargemLateral, 100000),
                                 Qt::AlignHCenter | Qt::TextWordWrap, texto);
        painter.drawText(QRect(MargemLateral, y, pagina.width() - 2 * MargemLateral, r.height()),
                         Qt::AlignCenter | Qt::TextWordWrap, texto);
        y += r.height() + 5;
    };
    linha(FontePontos(QStringLiteral("Times New Roman"), 16), mapa ? mapa->GetTitulo() : QString());
    linha(FontePontos(QStringLiteral("Arial"), 9), mapa ? mapa->GetSubTitulo() : QString());
    linha(FontePontos(QStringLiteral("Arial"), 9), mapa ? mapa->GetPrintTitle() : QString());
    // The gap added after the third text is taken back, which makes the result equal to
    // alturaCabecalho in Mede.
    return y - 5 + 3 * (m.intervalo + m.alturaLinha);
}

void CGridView::DesenhaPagina(QPainter& painter, const QSize& pagina, const std::vector<SGridPagina>& paginas,
                              int p) const {
    const CMapaDoc* mapa = GetMapa();
    // A page number outside the list draws nothing.
    if (!mapa || p < 0 || p >= static_cast<int>(paginas.size()))
        return;
    const SMedidas m = Mede(pagina);
    const SGridPagina& pg = paginas[static_cast<size_t>(p)];
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    const int y0 = DesenhaCabecalhoPagina(painter, pagina, m);
    const int meio = Espacamento / 2;
    // Lines go below and to the right of a cell, half the column spacing outside it, so that those
    // of neighbouring cells meet.
    const auto regras = [&](const QRect& r) {
        painter.drawLine(r.left() - meio, r.bottom(), r.right() + meio, r.bottom());
        painter.drawLine(r.right() + meio, r.top(), r.right() + meio, r.bottom());
    };
    // The columns of the page: the key column, then the strip's.
    std::vector<std::pair<int, int>> colunas{{0, MargemLateral}};
    // The key column is repeated on every page, so the strip starts to its right. The map needs at
    // least one heading for larguras[0] to exist.
    int x = MargemLateral + m.larguras[0] + Espacamento;
    for (int c = pg.primeiraColuna; c <= pg.ultimaColuna; ++c) {
        colunas.emplace_back(c, x);
        x += m.larguras[static_cast<size_t>(c)] + Espacamento;
    }
    // Headings.
    painter.setFont(m.negrito);
    int y = y0;
    for (const auto& [c, cx] : colunas) {
        const QRect r(cx, y, m.larguras[static_cast<size_t>(c)], m.alturaLinhaTabela);
        QString texto = mapa->GetCabecalhos()[c];
        if (c > 0 && mapa->ColunasDiaHora()) {
            // Columns after the key run through all hours of a day before the next day. With 8
            // hours, column 10 gives 9 / 8 + 1 = 2 and 9 % 8 + 1 = 2: day 2, hour 2.
            const int horas = mapa->GetNumHoras();
            texto = horas > 0 ? mapa->GetNomeDia((c - 1) / horas + 1) + QStringLiteral("\n") +
                                    mapa->GetNomeHora((c - 1) % horas + 1)
                              : QStringLiteral("\n");
        }
        painter.drawText(r, (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextDontClip,
                         texto);
        regras(r);
    }
    // Rows.
    painter.setFont(m.regular);
    const std::vector<QStringList>& linhas = mapa->GetLinhas();
    for (int j = pg.primeiraLinha; j < pg.primeiraLinha + pg.numLinhas; ++j) {
        // Moving down before drawing puts the first row under the headings, whose row starts at
        // y0.
        y += m.alturaLinhaTabela;
        for (const auto& [c, cx] : colunas) {
            const QRect r(cx, y, m.larguras[static_cast<size_t>(c)], m.alturaLinhaTabela);
            const QStringList& linha = linhas[static_cast<size_t>(j)];
            // A row may have fewer texts than there are headings; the missing cells stay blank but
            // still get their lines.
            painter.drawText(r,
                             (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter |
                                 Qt::TextSingleLine | Qt::TextDontClip,
                             c < linha.size() ? linha[c] : QString());
            regras(r);
        }
    }
    // Footer.
    QFont rodape(QStringLiteral("Arial"));
    rodape.setPixelSize(8 * Dpi / 72);
    painter.setFont(rodape);
    const int alturaRodape = QFontMetrics(rodape).height();
    // The page number, counted from 1, goes on the second line from the bottom and the dated
    // footer on the last.
    painter.drawText(QRect(0, pagina.height() - 2 * alturaRodape, pagina.width(), alturaRodape),
                     Qt::AlignCenter, QString::number(p + 1));
    painter.drawText(QRect(0, pagina.height() - alturaRodape, pagina.width(), alturaRodape), Qt::AlignCenter,
                     RodapeRelatorio(Relogio()()));
    painter.restore();
}

void CGridView::Imprime(QPrinter* printer) const {
    // The resolution is set again because the printer can also come from the preview; the page
    // size read next must be in the same pixels as the fonts.
    printer->setResolution(Dpi);
    const QSize pagina = printer->pageLayout().paintRectPixels(Dpi).size();
    // The page list is made once and shared by all pages. The lambda holds it and the size by
    // reference, so it must not be kept after this method returns.
    const std::vector<SGridPagina> paginas = Paginas(pagina);
    CPaginasImpressao::Imprime(
        *printer, static_cast<int>(paginas.size()),
        [this, &pagina, &paginas](QPainter& painter, int p) { DesenhaPagina(painter, pagina, paginas, p); });
}
