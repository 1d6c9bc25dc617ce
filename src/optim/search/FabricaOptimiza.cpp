/*
 * Maps the algorithm of a run command to a newly made optimiser owned by the caller; only the hill
 * climbing looks at the block.
 */
#include "optim/search/FabricaOptimiza.h"

#include "optim/search/AlgoritmoParam.h"
#include "optim/search/DeterministicAlgo.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/NeutralWalk.h"
#include "optim/search/NewSA.h"
#include "optim/search/TabuSearch.h"

std::unique_ptr<COptimiza> CFabricaOptimiza::Cria(EAlgoritmo algoritmo, TabHora* tabHora,
                                                  CRegistoExecucao* registo, const CAlgoritmoParam* bloco) {
    switch (algoritmo) {
    case COLOCACAO_DETERMINISTICA:
        return std::make_unique<CDeterministicAlgo>(tabHora, registo);
    case HILL_CLIMBING:
        if (IsNeutralWalk(bloco))
            return std::make_unique<CNeutralWalk>(tabHora, registo);
        return std::make_unique<CHillClimbing>(tabHora, registo);
    case SIMULATED_ANNEALING:
        return std::make_unique<CNewSA>(tabHora, registo);
    case TABU_SEARCH:
        return std::make_unique<CTabuSearch>(tabHora, registo);
    }
    // Reached only by a value outside the enumeration; the caller then gets null.
    return nullptr;
}

bool CFabricaOptimiza::IsNeutralWalk(const CAlgoritmoParam* bloco) {
    // The cast gives null for a null block and for one of another type, so both lead to the plain
    // hill climbing.
    const auto* hc = dynamic_cast<const CHCParam*>(bloco);
    return hc && hc->m_nMetodo == CHCParam::METODO_NEUTRAL_WALK;
}
