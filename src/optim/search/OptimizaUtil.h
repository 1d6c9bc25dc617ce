#pragma once

#include "optim/search/AlgoritmoParam.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class COptimiza;
class TabHora;

// A series of iterative runs (annealing, tabu search or hill climbing) made one after another
// without a run window, each result kept as a new term "<name>_001", "<name>_002", ... With the
// block's same-initial-solution flag clear the runs form a chain (each starts from the previous
// result and the store ends on the last new term); with it set every run starts from the term
// that was current when the series began, and the store ends there.
//
// The series runs on a worker of its own (StartSerie) so that the caller stays responsive; while
// it runs the data store belongs to the series and nobody else may touch it. Interrompe stops
// the run in progress and the series with it: an interrupted run's result is not saved, the
// results saved before stay, and the store is put on the base term as after a whole series.
class COptimizaUtil {
public:
    enum ESerie { SERIE_NEW_SA = 1, SERIE_TABU_SEARCH = 2, SERIE_HILL_CLIMBING = 3 };
    // Builds the optimiser of run number 'execucao' (from 1) over the series' block.
    using FabricaOptimiza = std::function<std::unique_ptr<COptimiza>(TabHora*, CAlgoritmoParam*, int)>;

    COptimizaUtil();
    COptimizaUtil(const COptimizaUtil&) = delete;
    COptimizaUtil& operator=(const COptimizaUtil&) = delete;
    // Interrupts a series still going and waits for it.
    virtual ~COptimizaUtil();

    // Copies the block by its algorithm (an unknown one is not copied) and takes the store's
    // current term as the base term. A series switches terms as it saves its results: while an
    // export of timetables reads the open term it is refused (EscritoresExportacao), and the
    // answer is false; nothing may start then. So it is beside a run, or a run's result that its
    // window has not kept or dropped (ComandosOptimizacao::Investigacao).
    bool Init(TabHora* tabHora, const CAlgoritmoParam* bloco);

    // One whole series on the calling thread (each run on the optimiser's own worker). False
    // when the series could not start, was interrupted, or a run failed or was not saved.
    bool RunNewSABatch();
    bool RunTabuSearchBatch();
    bool RunHillClimbingBatch();
    bool RunSerie(const FabricaOptimiza& fabrica);

    // The same series on the series' worker; false when one is going already or the series
    // cannot start. WaitFim waits for its end and answers its outcome.
    bool StartSerie(ESerie serie);
    bool StartSerie(FabricaOptimiza fabrica);
    bool WaitFim();
    bool IsRunning() const { return m_bEmCurso.load(); }
    // From any thread: stops the run in progress and the series.
    void Interrompe();
    bool IsInterrompida() const { return m_bInterrompida.load(); }
    // The number (from 1) of the run in progress or last made; 0 before the first.
    int GetExecucao() const { return m_nExecucao.load(); }

    // Stores the current solution as a new term named 'sigla', a copy of the base term holding
    // the run's result; then the base term's lessons are loaded back into the solution. The new
    // term's number, or -1 when it could not be made (the result is then kept nowhere).
    int GravaNovaEpoca(const QString& sigla);

    // The seed of the first run; run i uses it plus i - 1. Without one, the clock's.
    void SetSemente(std::optional<uint32_t> semente) { m_Semente = semente; }

    int GetEpocaBase() const { return m_nEpocaBase; }
    const CAlgoritmoParam* GetParametros() const { return m_Parametros.get(); }
    // Numbers of the terms made, and the seeds of the runs made, in order.
    const std::vector<int>& GetEpocasCriadas() const { return m_EpocasCriadas; }
    const std::vector<uint32_t>& GetSementes() const { return m_Sementes; }

    static FabricaOptimiza Fabrica(ESerie serie);

private:
    bool ExecutaRun(const FabricaOptimiza& fabrica, int execucao);
    QString NomeEpoca(int execucao) const;

    std::unique_ptr<COptimiza> m_pOptimizador;
    std::unique_ptr<CAlgoritmoParam> m_Parametros;
    TabHora* m_pTabHora = nullptr;
    int m_nEpocaBase = -1;

    std::optional<uint32_t> m_Semente;
    std::vector<int> m_EpocasCriadas;
    std::vector<uint32_t> m_Sementes;

    std::mutex m_Lock; // guards m_pOptimizador against Interrompe
    std::atomic<bool> m_bInterrompida{false};
    std::atomic<bool> m_bEmCurso{false};
    std::atomic<int> m_nExecucao{0};
    std::thread m_Worker;
    bool m_bResultado = false;
};
