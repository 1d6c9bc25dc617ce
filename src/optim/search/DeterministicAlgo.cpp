#include "optim/search/DeterministicAlgo.h"

#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/RegistoExecucao.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <vector>

CDeterministicAlgo::CDeterministicAlgo(TabHora* tabHora, CRegistoExecucao* owner)
    : COptimiza(tabHora ? &tabHora->GetParametros() : nullptr, owner), m_pTabHora(tabHora) {
    m_pPopulacao = std::make_unique<CHorarioModulosPop>(1, tabHora);
    m_pCandidato = m_pPopulacao->GetCandidato(0);
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    const int horas = epoca ? epoca->GetNumero_Horas() : m_pCandidato->GetNumHoras();
    // The move engine draws from the run's own engine, seeded before every run.
    m_pUtil = std::make_unique<CHorarioModulosUtil>(this, m_pCandidato, m_pCandidato->GetNumDias(), horas,
                                                    &GetAleatorio());
}

CDeterministicAlgo::~CDeterministicAlgo() {
    // The worker may still be inside Run: it must be gone before the candidate is.
    CThinThread::Stop();
}

void CDeterministicAlgo::Stop(uint8_t valor) {
    COptimiza::Stop(valor);
    m_pUtil->SetStop(valor != 0);
}

void CDeterministicAlgo::Run() {
    if (!m_pTabHora || !m_pTabHora->GetSolucao())
        return;
    switch (GetModo()) {
    case MODO_INICIAL:
        ColocacaoInicial();
        break;
    case MODO_INCREMENTAL:
        ColocacaoIncremental();
        break;
    default:
        break;
    }
}

void CDeterministicAlgo::CopiaParaSolucao() {
    EscreveNaSolucao(*m_pCandidato, m_pTabHora->GetSolucao());
}

void CDeterministicAlgo::AcertaCusto() {
    CHorarioModulos::Valores valores{};
    const int custo = m_pCandidato->CalculaCusto(valores, -1);
    m_nDesvioCusto = m_pCandidato->GetCusto() - custo;
    if (m_nDesvioCusto != 0)
        CTrcLogger::Log(3, "CDeterministicAlgo::AcertaCusto(): custo guardado %d, recalculado %d",
                        m_pCandidato->GetCusto(), custo);
    m_pCandidato->SetCusto(custo);
    m_pCandidato->GetValores() = valores;
    m_pCandidato->SetCustoSecundario(m_pCandidato->CalculaCustoSecundario(-1));
}

void CDeterministicAlgo::ResumoInicial() {
    MostraResumoInicial(m_pTabHora->GetSolucao(), true);
}

void CDeterministicAlgo::ColocacaoInicial() {
    CRegistoExecucao* owner = GetOwner();
    CHorarioModulos& cand = *m_pCandidato;
    ResumoInicial();
    if (owner && !IsStopped())
        owner->ShowFase1();

    // Phase 1: every unplaced module at its cheapest feasible place.
    m_pUtil->ColocaModulosPorColocar(cand);
    CopiaParaSolucao();
    if (owner && !IsStopped()) {
        owner->ShowResumoTurmas();
        owner->ShowFase2();
    }

    // Phase 2: what is left is placed by pushing lessons of one of its classes aside. The move
    // list grows across the calls so that a module pushed once is not pushed again.
    std::vector<int> porColocar;
    cand.GetModulosPorColocar(porColocar);
    CHorarioModulosUtil::ListaMovimentos movimentos;
    for (int m : porColocar)
        m_pUtil->ColocaModulo(cand, m, true, movimentos, 1, -1, 1);
    cand.ClearUndo(0);
    // The pushes change the candidate without keeping its stored cost: start phase 3 from the
    // true one.
    cand.SetCusto(cand.CalculaCusto(cand.GetValores(), -1));
    cand.SetCustoSecundario(cand.CalculaCustoSecundario(-1));

    // Phase 3: each module once to its cheapest other place (or out), kept only when that lowers
    // the cost.
    std::vector<int> ordem;
    cand.OrdenaModulos(ordem);
    for (int m : ordem) {
        if (IsStopped())
            break;
        CHorarioModulos::Valores delta{};
        const int variacao = static_cast<int>(m_pUtil->AvaliaMovimento(cand, m, 0, 0, delta, false));
        if (variacao >= 0) {
            cand.UndoMoves(0);
        } else {
            cand.ClearUndo(0);
            cand.SetCusto(cand.GetCusto() + variacao);
            CHorarioModulosUtil::SomaCriterios(cand.GetValores(), delta, 1);
        }
    }
    AcertaCusto();
    CopiaParaSolucao();
    if (owner && !IsStopped())
        owner->ShowResumoTurmas();
    CopiaParaSolucao();
}

void CDeterministicAlgo::ColocacaoIncremental() {
    CRegistoExecucao* owner = GetOwner();
    CHorarioModulos& cand = *m_pCandidato;
    TurmaHorario* turma = GetParametros().GetTurmaIncremental();
    const int indice = turma ? cand.GetTurmaIndex(turma) : -1;
    const std::vector<int>* modulosTurma = indice >= 0 ? cand.GetModulosTurma(indice) : nullptr;
    if (!modulosTurma) {
        // No class chosen, or one without a timetable in this term: there is nothing to place.
        CTrcLogger::Log(2, "CDeterministicAlgo::ColocacaoIncremental(): turma sem horário na solução");
        return;
    }
    std::vector<int> lista;
    for (int m : *modulosTurma) {
        if (m >= 0 && m < cand.GetNumPosicoes() && !cand.IsColocado(m))
            lista.push_back(m);
    }
    if (!lista.empty()) {
        if (owner && !IsStopped()) {
            owner->ShowResumoTurma(turma);
            owner->ShowAulasNaoColocadasTurma(turma);
        }
        cand.SetCusto(cand.CalculaCusto(cand.GetValores(), -1));
        cand.SetCustoSecundario(cand.CalculaCustoSecundario(-1));
        CHorarioModulosUtil::ListaMovimentos movimentos;
        const int n = static_cast<int>(lista.size());
        for (int i = 0; i < n && !IsStopped(); ++i) {
            m_pUtil->ColocaModulo(cand, lista[static_cast<size_t>(i)], false, movimentos, 1, -1, 1);
            if (owner && !IsStopped())
                owner->ShowProgresso(
                    static_cast<int>(static_cast<float>(i) / static_cast<float>(n) * 100.0f));
        }
        cand.ClearUndo(0);
        cand.SetCusto(cand.CalculaCusto(cand.GetValores(), -1));
        cand.SetCustoSecundario(cand.CalculaCustoSecundario(-1));
    }
    CopiaParaSolucao();
}
