/*
 * Splits a grid into printed pages in two passes over the column widths. The first pass records
 * the column at which each strip starts; the second finds each strip's last column and emits one
 * page for each block of rows. Both passes must add up widths in the same way, or the strips would
 * not meet.
 */
#include "controls/GridPaginador.h"

#include <algorithm>

std::vector<SGridPagina> PaginaGrid(const SGridLayout& l) {
    const int numColunas = static_cast<int>(l.larguras.size());
    const int base = 2 * l.margemLateral + (numColunas > 0 ? l.larguras[0] : 0);
    // The first column of every strip.
    std::vector<int> inicios{1};
    int soma = base;
    // With base 1400, columns of 600, spacing 200 and a page of 3000, the sum runs 2200, 3000,
    // 3800: columns 1 and 2 fill the first strip and column 3 starts the next.
    for (int i = 1; i < numColunas; ++i) {
        soma += l.larguras[static_cast<size_t>(i)] + l.espacamento;
        if (soma > l.larguraPagina && i > inicios.back()) {
            inicios.push_back(i);
            soma = base + l.larguras[static_cast<size_t>(i)] + l.espacamento;
        }
    }
    const int porPagina = std::max(1, l.linhasPorPagina);
    // Rounds up: 25 rows at 10 a page make 3 blocks, the last with 5 rows. A grid without rows
    // still gets one block, so its pages come out with numLinhas 0.
    const int blocos = std::max(1, (l.numLinhas + porPagina - 1) / porPagina);
    std::vector<SGridPagina> paginas;
    for (size_t f = 0; f < inicios.size(); ++f) {
        const int primeira = inicios[f];
        int ultima = primeira - 1;
        int s = base;
        for (int i = primeira; i < numColunas; ++i) {
            s += l.larguras[static_cast<size_t>(i)] + l.espacamento;
            if (s > l.larguraPagina)
                break;
            ultima = i;
        }
        // The first strip always prints its first column.
        if (f == 0 && ultima < primeira && primeira < numColunas)
            ultima = primeira;
        for (int b = 0; b < blocos; ++b) {
            SGridPagina p;
            p.faixa = static_cast<int>(f);
            p.primeiraColuna = primeira;
            p.ultimaColuna = ultima;
            p.primeiraLinha = b * porPagina;
            p.numLinhas = std::max(0, std::min(porPagina, l.numLinhas - p.primeiraLinha));
            paginas.push_back(p);
        }
    }
    return paginas;
}
