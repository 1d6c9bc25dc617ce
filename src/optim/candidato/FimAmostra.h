#pragma once

// How the random walk that computes a search's initial solution ended, for the run's log: what the
// candidate cost before the walk, the costs the walk reached, and which candidate became the
// initial solution. Costs in tenths, as the candidate keeps them.
struct SFimAmostra {
    enum EOrigem {
        Nenhuma,         // no walk has ended yet
        UltimoDoPasseio, // the walk's last candidate, whatever its cost (no placement after it)
        Colocacao,       // the walk's last candidate with its left-out lessons put back where they fit
        MaisBarato,      // the cheapest candidate the walk met, the placement having cost more
        Partida,         // the candidate the walk started from, kept by a search where it costs less
    };
    EOrigem origem = Nenhuma;
    int passos = 0;
    int custoPartida = 0;
    // The walk's last candidate; with the placement after the walk, once placed.
    int custoUltimo = 0;
    // The cheapest candidate the walk met, its start included.
    int custoMaisBarato = 0;
    // The initial solution's.
    int custo = 0;
};
