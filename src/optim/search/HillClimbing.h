#pragma once

#include "optim/search/PesquisaLocal.h"

// Descents from random walks, by the block's method: 1 and 2 strict descent, 3 descent that also
// walks over moves keeping the cost (ended by iterations without improvement), 4 the same
// restarted from new walks, 5 a random walk that keeps the best candidate. The best candidate
// (or, when asked, the last one) is written into the solution's modules at the end.
//
// A method outside 1 to 5 runs nothing; method 5 bounded by evaluations also ends when an
// iteration counted no evaluation of a kind that the bound needs, since the bound could then
// never be reached.
class CHillClimbing : public CPesquisaLocal {
public:
    using CPesquisaLocal::CPesquisaLocal;
    ~CHillClimbing() override;

    void MainLoop() override;

private:
    bool FimDescida(int custoAnterior, int& semMelhoria, int avaliacoesAntes[3]);
    void EscreveIteracao();
};
