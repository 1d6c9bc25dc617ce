/*
 * Runs a series of optimiser runs over one copied parameter block and stores each good result as a
 * new term. Init binds the store, the block and the base term, and must succeed before a series
 * can start. RunSerie then alternates ExecutaRun and GravaNovaEpoca, either on the calling thread
 * or, through StartSerie, on a worker that WaitFim or the destructor joins. Interrompe reaches a
 * series from another thread through the atomic stop flag and the optimiser pointer, which m_Lock
 * guards.
 */
#include "optim/search/OptimizaUtil.h"

#include "model/Epoca.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/NeutralWalk.h"
#include "optim/search/NewSA.h"
#include "optim/search/Optimiza.h"
#include "optim/search/OrvoBatch.h"
#include "optim/search/TabuSearch.h"
#include "platform/DateTime.h"
#include "platform/TrcLogger.h"
#include "store/ComandosOptimizacao.h"
#include "store/EscritoresExportacao.h"
#include "store/TabHora.h"

#include <cmath>
#include <exception>

COptimizaUtil::COptimizaUtil() = default;

COptimizaUtil::~COptimizaUtil() {
    // Also true for a series that has ended but was never waited for; destroying a joinable
    // std::thread would end the program.
    if (m_Worker.joinable()) {
        Interrompe();
        m_Worker.join();
    }
    m_Parametros.reset();
    m_pOptimizador.reset();
}

bool COptimizaUtil::Init(TabHora* tabHora, const CAlgoritmoParam* bloco) {
    // Cleared before the checks, so after a refused Init both RunSerie and StartSerie answer
    // false, even if an earlier Init had succeeded.
    m_Parametros = nullptr;
    m_pTabHora = nullptr;
    m_nEpocaBase = -1;
    if (!EscritoresExportacao::Passa(tabHora, EscritoresExportacao::SerieInvestigacao))
        return false;
    // The series saves new terms and rebuilds the model: never under a run's result that its
    // window has not kept or dropped.
    if (!ComandosOptimizacao::Passa(tabHora, ComandosOptimizacao::Investigacao))
        return false;
    m_Parametros = bloco ? CAlgoritmoParam::CopiaPorAlgoritmo(*bloco) : nullptr;
    m_pTabHora = tabHora;
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    m_nEpocaBase = epoca ? epoca->GetNumEpoca() : -1;
    return true;
}

COptimizaUtil::FabricaOptimiza COptimizaUtil::Fabrica(ESerie serie) {
    switch (serie) {
    case SERIE_NEW_SA:
        return [](TabHora* tab, CAlgoritmoParam* bloco, int execucao) -> std::unique_ptr<COptimiza> {
            // The cast gives null when the bound block belongs to another algorithm; ExecutaRun
            // then logs the run as not created.
            auto* sa = dynamic_cast<CSAParam*>(bloco);
            return sa ? std::make_unique<CNewSA>(tab, sa, execucao) : nullptr;
        };
    case SERIE_TABU_SEARCH:
        return [](TabHora* tab, CAlgoritmoParam* bloco, int execucao) -> std::unique_ptr<COptimiza> {
            auto* ts = dynamic_cast<CTSParam*>(bloco);
            return ts ? std::make_unique<CTabuSearch>(tab, ts, execucao) : nullptr;
        };
    case SERIE_HILL_CLIMBING:
        return [](TabHora* tab, CAlgoritmoParam* bloco, int execucao) -> std::unique_ptr<COptimiza> {
            const auto* hc = dynamic_cast<const CHCParam*>(bloco);
            if (!hc)
                return nullptr;
            if (hc->m_nMetodo == CHCParam::METODO_NEUTRAL_WALK)
                return std::make_unique<CNeutralWalk>(tab, hc, execucao);
            return std::make_unique<CHillClimbing>(tab, hc, execucao);
        };
    }
    // A value outside the enumeration gives an empty function, which RunSerie and StartSerie
    // refuse.
    return nullptr;
}

bool COptimizaUtil::RunNewSABatch() {
    return RunSerie(Fabrica(SERIE_NEW_SA));
}

bool COptimizaUtil::RunTabuSearchBatch() {
    return RunSerie(Fabrica(SERIE_TABU_SEARCH));
}

bool COptimizaUtil::RunHillClimbingBatch() {
    return RunSerie(Fabrica(SERIE_HILL_CLIMBING));
}

bool COptimizaUtil::RunSerie(const FabricaOptimiza& fabrica) {
    if (!m_pTabHora || !m_Parametros || !fabrica || m_nEpocaBase < 0 || !m_pTabHora->GetSolucao()) {
        CTrcLogger::Log(3, "COptimizaUtil::RunSerie(): série sem dados, parâmetros ou época base");
        return false;
    }
    m_EpocasCriadas.clear();
    m_Sementes.clear();
    bool ok = true;
    const int execucoes = m_Parametros->m_nExecucoes;
    for (int i = 1; i <= execucoes && !m_bInterrompida.load(); ++i) {
        // A failed run is not saved and its number is not reused: if run 2 of 3 fails, the names
        // end in _001 and _003. An interrupted run also answers false, and the loop condition then
        // ends the series.
        if (!ExecutaRun(fabrica, i)) {
            ok = false;
            continue;
        }
        if (GravaNovaEpoca(NomeEpoca(i)) < 0)
            ok = false;
    }
    if (m_bInterrompida.load()) {
        CTrcLogger::Log(3, "COptimizaUtil::RunSerie(): série interrompida; %d épocas gravadas",
                        static_cast<int>(m_EpocasCriadas.size()));
        ok = false;
        // The interrupted run left its partial result in the solution: the base term's lessons
        // are what the store must hold when it is switched back.
        m_pTabHora->CarregaAulasSolucao(m_pTabHora->GetSolucao(), m_nEpocaBase);
    }
    // The solution already holds the base term's lessons: nothing to save before the switch.
    m_pTabHora->MudaEpoca(m_nEpocaBase, false);
    return ok;
}

bool COptimizaUtil::ExecutaRun(const FabricaOptimiza& fabrica, int execucao) {
    COptimiza* optimizador = nullptr;
    m_nExecucao = execucao;
    {
        // Interrompe sets the flag before taking this lock. So either the test below sees the
        // flag, or Interrompe finds the optimiser published here and stops it; no interruption
        // falls between the two.
        std::lock_guard lock(m_Lock);
        if (m_bInterrompida.load())
            return false;
        m_pOptimizador = fabrica(m_pTabHora, m_Parametros.get(), execucao);
        optimizador = m_pOptimizador.get();
        if (!optimizador) {
            CTrcLogger::Log(3, "COptimizaUtil::ExecutaRun(): execução %d: optimizador não criado", execucao);
            return false;
        }
        if (m_Semente)
            optimizador->SetSemente(*m_Semente + static_cast<uint32_t>(execucao - 1));
        optimizador->SetModo(COptimiza::MODO_ITERATIVO);
    }
    // The stop byte may be set by Interrompe from here on; a run woken after it ends at once.
    optimizador->Start();
    // Waited for without m_Lock, otherwise Interrompe would block until the run had ended by
    // itself. The raw pointer stays valid because the optimiser is only released further down, on
    // this same thread.
    optimizador->WaitFimExecucao();
    const uint32_t semente = optimizador->GetSementeUsada();
    const bool interrompida = optimizador->IsStopped() || m_bInterrompida.load();
    const bool falhada = optimizador->IsFalhada();
    {
        std::lock_guard lock(m_Lock);
        m_pOptimizador.reset();
    }
    // Failed and interrupted runs record their seed too, so this list can be longer than
    // m_EpocasCriadas and the two cannot be matched by index.
    m_Sementes.push_back(semente);
    CTrcLogger::Log(2, "COptimizaUtil::ExecutaRun(): execução %d, semente %u%s", execucao, semente,
                    interrompida ? " (interrompida)"
                    : falhada    ? " (falhou)"
                                 : "");
    return !interrompida && !falhada;
}

QString COptimizaUtil::NomeEpoca(int execucao) const {
    QString base = m_Parametros ? m_Parametros->m_sNomeEpoca : QString();
    if (base.isEmpty()) {
        const TEpoca* epoca = m_pTabHora->GetEpoca();
        base = epoca ? epoca->GetSigla() : QString();
    }
    // Three digits is a minimum width: run 7 gives "_007", run 1000 gives "_1000". The arg call
    // applies to the suffix alone, so a "%1" inside the base name is left as it is.
    return base + QStringLiteral("_%1").arg(execucao, 3, 10, QLatin1Char('0'));
}

int COptimizaUtil::GravaNovaEpoca(const QString& sigla) {
    if (!m_pTabHora || m_nEpocaBase < 0)
        return -1;
    // The whole part of an OLE date is the day and the fraction the time, so 45000.75 becomes
    // 45000.
    const double hoje = std::floor(CDateTime::GetCurrentTime().GetOleDate());
    // The copy's own number is used rather than a look-up by sigla, which an older term of the
    // same sigla (another date) would answer.
    const int numEpoca = m_pTabHora->GravaSolucaoNovaEpoca(m_nEpocaBase, sigla, hoje);
    const TEpoca* nova = numEpoca >= 0 ? m_pTabHora->GetEpoca(numEpoca) : nullptr;
    if (nova) {
        m_EpocasCriadas.push_back(numEpoca);
        // Moved before the reload below, which reads this number. With base 4 and new term 9, a
        // chain continues from 9, while the same-initial-solution flag keeps 4. If the save
        // failed, the base stays and the reload replaces the unsaved result.
        if (!m_Parametros || !m_Parametros->m_bMesmaSolucaoInicial)
            m_nEpocaBase = numEpoca;
    } else {
        CTrcLogger::Log(3, "COptimizaUtil::GravaNovaEpoca(): época \"%s\" não criada; resultado perdido",
                        qPrintable(sigla));
    }
    m_pTabHora->CarregaAulasSolucao(m_pTabHora->GetSolucao(), m_nEpocaBase);
    return nova ? numEpoca : -1;
}

bool COptimizaUtil::StartSerie(ESerie serie) {
    return StartSerie(Fabrica(serie));
}

bool COptimizaUtil::StartSerie(FabricaOptimiza fabrica) {
    // The worker stays joinable after its series ends, so WaitFim must be called before another
    // can start; assigning over a joinable std::thread would end the program.
    if (m_bEmCurso.load() || m_Worker.joinable() || !fabrica || !m_pTabHora || !m_Parametros)
        return false;
    // Both flags are set before the thread exists: IsRunning is true at once, and a later
    // Interrompe cannot be erased by the worker starting.
    m_bInterrompida = false;
    m_bEmCurso = true;
    m_Worker = std::thread([this, fabrica = std::move(fabrica)] {
        // An error must not end the program from the worker: the series ends and says so.
        try {
            m_bResultado = RunSerie(fabrica);
        } catch (const std::exception& e) {
            CTrcLogger::Log(3, "COptimizaUtil: série terminada por erro: %s", e.what());
            m_bResultado = false;
        } catch (...) {
            CTrcLogger::Log(3, "COptimizaUtil: série terminada por erro desconhecido");
            m_bResultado = false;
        }
        m_bEmCurso = false;
    });
    return true;
}

bool COptimizaUtil::WaitFim() {
    // The join also makes the worker's write of the plain m_bResultado visible here. Later calls
    // skip it and give the same answer.
    if (m_Worker.joinable())
        m_Worker.join();
    return m_bResultado;
}

void COptimizaUtil::Interrompe() {
    m_bInterrompida = true;
    std::lock_guard lock(m_Lock);
    // Null between runs, when the flag alone ends the series. Holding the lock keeps ExecutaRun
    // from deleting the optimiser during the call.
    if (m_pOptimizador)
        m_pOptimizador->Stop(1);
}
