#pragma once

#include <QDateTime>
#include <QFont>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class ReportTable;

// The footer line of a printed report at that moment.
QString RodapeRelatorio(const QDateTime& momento);

// One printed page of a report list: a run of display positions.
struct SPaginaRelatorio {
    int primeira = 0;
    int numLinhas = 0;
};

// Lays blocks of lines out on pages: a block goes whole on the page where it starts unless it
// does not fit there, when it starts the next page; a block taller than a page fills whole pages
// and goes on on the next. An empty list has one page.
std::vector<SPaginaRelatorio> PaginaBlocos(const std::vector<int>& tamanhos, int linhasPorPagina);

// The pages of a report list on a page of printer pixels at 600 dpi: on each, the term's title
// and subtitle and the list's title lines centred at the top, the printed columns' headings in
// bold, the page's lines in Times New Roman 9 pt (each in its colour), and the page number and
// "Relatório elaborado em ..." at the bottom. The printed columns share the width between the
// margins in the proportions of their widths on screen.
class ReportImpressao {
public:
    static constexpr int Dpi = 600;
    static constexpr int Margem = 70;
    // The room kept at the right of each column.
    static constexpr int Espaco = 40;

    // `larguras`: the columns' widths on screen, by column (missing: the column's own width, or
    // its heading's width + 15).
    ReportImpressao(const ReportTable& tabela, QSize pagina, const std::vector<int>& larguras = {});

    int NumPaginas() const { return static_cast<int>(m_Paginas.size()); }
    const std::vector<SPaginaRelatorio>& GetPaginas() const { return m_Paginas; }
    int GetLinhasPorPagina() const { return m_nLinhasPorPagina; }
    // Draws page p (0-based).
    void DesenhaPagina(QPainter& painter, int pagina) const;
    // Prints the pages of the list that the device's page ranges choose (every page when it has
    // none: the print dialog chose no range) on a printer or PDF writer set to 600 dpi, on its
    // printable area; the number of pages printed.
    static int Imprime(const ReportTable& tabela, QPagedPaintDevice& dispositivo,
                       const std::vector<int>& larguras = {});
    // The printable area of the device, in pixels at 600 dpi.
    static QSize Pagina(const QPagedPaintDevice& dispositivo);

    // A font of so many points on the 600-dpi page.
    static QFont Fonte(const QString& familia, int pontos, bool negrito = false);
    // The moment the footers name: the clock unless replaced; the empty function restores it.
    static void SetRelogio(std::function<QDateTime()> relogio);
    static QDateTime Agora();

private:
    // Draws (or, without a painter, only measures) the page header; returns the y below it.
    int Cabecalho(QPainter* painter) const;

    const ReportTable& m_Tabela;
    QSize m_Pagina;
    std::vector<int> m_Colunas;
    std::vector<int> m_Larguras;
    int m_nAlturaLinha = 0;
    int m_nIntervalo = 0;
    int m_nTopoCabecalhos = 0;
    int m_nAlturaCabecalhos = 0;
    int m_nLinhasPorPagina = 1;
    std::vector<SPaginaRelatorio> m_Paginas;
};
