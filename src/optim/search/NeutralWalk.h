#pragma once

#include "optim/search/PesquisaLocal.h"

// From the candidate after a random walk, takes moves whose cost change stays within the block's
// neutrality percentage of the current cost and that carry the candidate ever further from where
// it started, to find a different timetable of about the same cost. Ends when no move qualifies,
// when every module is placed differently, or on an interruption; the last candidate is written
// into the solution's modules.
class CNeutralWalk : public CPesquisaLocal {
public:
    using CPesquisaLocal::CPesquisaLocal;
    ~CNeutralWalk() override;

    void MainLoop() override;
    // The distance from the start reached by the last kept move.
    int GetDistancia() const { return m_nDistancia; }

private:
    int m_nDistancia = 0;
};
