#pragma once

#include <memory>

class CAlgoritmoParam;
class COptimiza;
class CRegistoExecucao;
class TabHora;

// Creates the optimiser of a run: the algorithm chosen by the run command, bound to the data
// store and to the run that receives its log (null: a run without window).
class CFabricaOptimiza {
public:
    enum EAlgoritmo {
        COLOCACAO_DETERMINISTICA, // the initial and the incremental placement
        HILL_CLIMBING,            // the hill climbing, or the neutral walk for its method 6
        SIMULATED_ANNEALING,
        TABU_SEARCH
    };

    // The optimiser of the algorithm; for the hill climbing the block (when it is one) chooses
    // between the descent and the neutral walk.
    static std::unique_ptr<COptimiza> Cria(EAlgoritmo algoritmo, TabHora* tabHora, CRegistoExecucao* registo,
                                           const CAlgoritmoParam* bloco = nullptr);
    // Whether the block asks the hill-climbing command for the neutral walk.
    static bool IsNeutralWalk(const CAlgoritmoParam* bloco);
};
