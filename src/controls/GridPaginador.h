#pragma once

#include <vector>

// One printed page of a grid: its strip of columns (the key column, data column 0, is printed on
// every page besides them) and its block of rows.
struct SGridPagina {
    int faixa = 0;
    // Data columns first..last; last < first when the page holds no data column.
    int primeiraColuna = 1;
    int ultimaColuna = 0;
    int primeiraLinha = 0;
    int numLinhas = 0;
};

// Lays a grid out on pages: strips of as many columns as fit beside the key column, each strip
// printed down all its row blocks before the next strip. larguras[0] is the key column's width;
// all measures in printer pixels.
struct SGridLayout {
    std::vector<int> larguras;
    int larguraPagina = 0;
    int margemLateral = 500;
    int espacamento = 200;
    int numLinhas = 0;
    int linhasPorPagina = 1;
};

std::vector<SGridPagina> PaginaGrid(const SGridLayout& layout);
