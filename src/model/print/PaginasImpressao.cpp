/*
 * Turns the device's page ranges into a list of pages and runs the drawing callback once per
 * listed page.
 */
#include "model/print/PaginasImpressao.h"

#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>

std::vector<int> CPaginasImpressao::Escolhidas(const QPagedPaintDevice& dispositivo, int numPaginas) {
    const QPageRanges escolhidas = dispositivo.pageRanges();
    std::vector<int> paginas;
    // Pages count from 0 here and from 1 in the ranges: "2-3" of 5 pages gives 1 and 2.
    for (int p = 0; p < numPaginas; ++p)
        if (escolhidas.isEmpty() || escolhidas.contains(p + 1))
            paginas.push_back(p);
    return paginas;
}

std::vector<int> CPaginasImpressao::Imprime(QPagedPaintDevice& dispositivo, int numPaginas,
                                            const std::function<void(QPainter&, int)>& desenha) {
    const std::vector<int> paginas = Escolhidas(dispositivo, numPaginas);
    if (paginas.empty())
        return {};
    QPainter painter;
    if (!painter.begin(&dispositivo))
        return {};
    for (size_t i = 0; i < paginas.size(); ++i) {
        // begin() already opened the first page, so another here would print a blank one.
        if (i > 0)
            dispositivo.newPage();
        desenha(painter, paginas[i]);
    }
    painter.end();
    return paginas;
}
