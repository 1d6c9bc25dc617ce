#pragma once

#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/Optimiza.h"

#include <memory>
#include <vector>

class CHorarioModulos;
class CHorarioModulosPop;
class TabHora;

// What the hill climbing and the neutral walk share: a candidate timetable built from the term's
// current solution, a second candidate (the best one met, or the walk's reference), the move
// generator, the hill-climbing block the run reads, and the common start of both runs.
class CPesquisaLocal : public COptimiza {
public:
    // The block is the run window's (its copy of the dialog's block); without one, the defaults.
    CPesquisaLocal(TabHora* tabHora, CRegistoExecucao* owner);
    // A run without window (batch): the given block and the run's number.
    CPesquisaLocal(TabHora* tabHora, const CHCParam* parametros, int execucao);
    ~CPesquisaLocal() override;

    // The run itself (Run sets the mode and calls it); a batch may call it on its own thread.
    virtual void MainLoop() = 0;
    void Run() override;
    void Stop(uint8_t valor) override;
    double GetCustoCorrente() const override;

    CHorarioModulos* GetCandidato() const { return m_pCorrente; }
    const CHorarioModulos* GetCandidatoInicial() const override { return m_pCorrente; }
    const CHCParam& GetParametrosHC() const { return *m_pParametros; }
    int GetExecucao() const { return m_nExecucao; }
    int GetIteracoes() const { return m_nIteracao; }
    // The candidate's stored cost minus a whole recomputation at the end of the run (the stored
    // cost is then set to the recomputed one): 0 unless a step kept the cost wrong.
    int GetDesvioCusto() const { return m_nDesvioCusto; }

protected:
    // Reports, the module order, the whole cost and the evaluation counters of the start.
    void InicioComum();
    // The random walk before a search; its sample mean.
    double PasseioAleatorio();
    // The candidate's evaluation counters added to the run's, and zeroed.
    void SomaAvaliacoes();
    // Takes a move found by the generator: applies it and adds its deltas to the stored cost
    // from 'custo' and 'secundario'.
    void AplicaMovimento(const CAlgorithmMove& movimento, int custo, std::int64_t secundario);
    void AcertaCusto();
    void EscreveLog(const QString& texto);

    TabHora* m_pTabHora;
    std::unique_ptr<CHorarioModulosPop> m_pPopulacao;
    CHorarioModulos* m_pCorrente = nullptr;
    std::unique_ptr<CHorarioModulos> m_pMelhor;
    std::unique_ptr<CHorarioModulosUtil> m_pUtil;
    const CHCParam* m_pParametros = nullptr;
    CHCParam m_ParametrosProprios;
    int m_nExecucao = 0;

    CParamVizinhanca m_Vizinhanca;
    std::vector<int> m_Ordem;
    CHorarioModulosUtil::ListaMovimentos m_Movimentos;
    double m_dMedia = 0.0;
    int m_nIteracao = 0;
    int m_nDesvioCusto = 0;

private:
    void Constroi();
};
