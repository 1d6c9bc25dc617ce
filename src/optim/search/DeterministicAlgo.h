#pragma once

#include "optim/search/Optimiza.h"

#include <memory>

class CHorarioModulos;
class CHorarioModulosPop;
class CHorarioModulosUtil;
class TabHora;

// The constructive placement: mode 1 places every lesson of the term (greedy placement, then
// placement that pushes other lessons aside, then one improvement pass), mode 2 places the lessons
// still missing in the class chosen in the parameter copy. It works on one candidate timetable
// built from the term's current solution and writes the candidate's positions back into the
// solution's modules; nothing reaches the database here.
class CDeterministicAlgo : public COptimiza {
public:
    CDeterministicAlgo(TabHora* tabHora, CRegistoExecucao* owner);
    ~CDeterministicAlgo() override;

    void Run() override;
    void Stop(uint8_t valor) override;

    CHorarioModulos* GetCandidato() const { return m_pCandidato; }
    const CHorarioModulos* GetCandidatoActual() const override { return m_pCandidato; }
    // The stored cost of the candidate minus a whole recomputation, taken at the end of the run
    // (before the stored cost is set to the recomputed one): 0 unless some step kept it wrong.
    int GetDesvioCusto() const { return m_nDesvioCusto; }

private:
    void ColocacaoInicial();
    void ColocacaoIncremental();
    void ResumoInicial();
    void CopiaParaSolucao();
    void AcertaCusto();

    TabHora* m_pTabHora;
    std::unique_ptr<CHorarioModulosPop> m_pPopulacao;
    CHorarioModulos* m_pCandidato = nullptr;
    std::unique_ptr<CHorarioModulosUtil> m_pUtil;
    int m_nDesvioCusto = 0;
};
