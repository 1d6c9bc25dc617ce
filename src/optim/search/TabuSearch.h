#pragma once

#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/Optimiza.h"

#include <memory>
#include <vector>

class CAlgorithmMove;
class CHorarioModulosPop;
class CRegistoExecucao;
class TabHora;

// Tabu search over a candidate timetable built from the current solution: each pass takes the
// best neighbour its tabu memory allows (or a forbidden one that beats the best cost), remembers
// the moved modules for "IterMax" iterations, and a cycle restarts with a random walk once too
// many passes bring no new best. The best (or last) candidate is written back at the end.
//
// The memory is flat: per module two direction stamps, one module stamp and one stamp per slot
// left (rule 5); rule 6 keys the slot stamps by the module's subject key, which must lie within
// the module range or the rule neither records nor forbids.
class CTabuSearch : public COptimiza {
public:
    CTabuSearch(TabHora* tabHora, CRegistoExecucao* owner);
    CTabuSearch(TabHora* tabHora, CTSParam* param, int execucao);
    ~CTabuSearch() override;

    // Why the block cannot run (an empty text when it can).
    static QString ValidaParametros(const CAlgoritmoParam& param);

    void Run() override;
    void Stop(uint8_t valor) override;

    void MainLoop();
    bool IsTabu(const CAlgorithmMove& mov, int regra, int iteracao) const;
    void MarcaTabu(const CAlgorithmMove& mov, int regra, int iteracao);
    // The move a pass takes from the list (sorted by cost change), recorded in the memory; -1
    // when every move is forbidden.
    int EscolheMovimento(CHorarioModulosUtil::ListaMovimentos& movimentos, int custo, int melhorCusto,
                         int regra, int iteracao);

    CTSParam& GetParam() { return *m_pParam; }
    CHorarioModulos* GetCorrente() const { return m_pCorrente; }
    const CHorarioModulos* GetCandidatoInicial() const override { return m_pCorrente; }
    const CHorarioModulos& GetMelhor() const { return *m_pMelhor; }
    int GetCiclo() const { return m_nCiclo; }
    int GetIteracoesFeitas() const { return m_nIteracao; }
    int GetExecucao() const { return m_nExecucao; }
    // Moves taken and passes of the last run, for the benchmark.
    long long GetMovimentosTomados() const { return m_nTomados; }

private:
    void Inicializa();
    void SomaAvaliacoes();
    int ChaveDisciplina(int modulo) const;
    bool Recente(int carimbo, int iteracao) const;
    int& CarimboSlot(int chave, int slot);
    int CarimboSlot(int chave, int slot) const;

    TabHora* m_pTabHora;
    std::unique_ptr<CHorarioModulosPop> m_pPop;
    CHorarioModulos* m_pCorrente = nullptr;
    std::unique_ptr<CHorarioModulos> m_pMelhor;
    std::unique_ptr<CHorarioModulosUtil> m_pUtil;
    std::vector<int> m_CarimboAnterior;  // rules 1, 2: moves to an earlier slot
    std::vector<int> m_CarimboPosterior; // rules 1, 2: moves to the same or a later slot
    std::vector<int> m_CarimboModulo;    // rules 3, 4
    std::vector<int> m_CarimboSlots;     // rules 5, 6: key x cell
    CTSParam* m_pParam;
    int m_nCiclo = 0;
    double m_dMedia = 0.0;
    int m_nExecucao = 0;

    CTSParam m_ParamProprio;
    int m_nIteracao = 0;
    int m_nNumCelulas = 0;
    long long m_nTomados = 0;
};
