#pragma once

#include "optim/search/AlgoritmoParam.h"
#include "optim/search/RegistoExecucao.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CHorarioModulosPop;
class COptimiza;
class COptimizaObserver;
class ProfessorHorario;
class TabHora;
class TurmaHorario;

// One optimisation run as the user sees it, without the window: it starts the optimiser,
// composes every line of the run's log and hands it to the observer (the run window), carries the
// interruption and, when the run is closed, the decision to save or drop its result.
//
// The header of a run is written and the worker woken under the log lock, and every log writer
// takes that lock, so the header always comes first and lines never interleave. The writers run
// on the worker; Start, CanBreakOptimizacao and SaveModified on the caller's (user) thread.
//
// From Start until the run has ended, been interrupted or failed, the data store says that this
// run is going on (TabHora::IsOptimizacaoEmCurso), and from Start until SaveModified has kept or
// dropped its result that the solution is this run's (TabHora::IsOptimizacaoActiva), each by this
// run's key: the commands that would change what the run reads or what its window keeps are
// refused meanwhile (ComandosOptimizacao). The run's writes into the current solution go where
// SetEnvio says, and each makes the solution this run's again; a run that fails puts back the
// positions the modules had when it started, and says so.
class COptimizaExecucao : public CRegistoExecucao {
public:
    // What a run starts from: the lessons stored for the term (unsaved edits of the timetables
    // are dropped), or the current solution as it is in memory.
    enum class EOrigem { AulasGravadas, SolucaoCorrente };
    // Outcome of closing a run.
    enum EFecho { FECHO_CANCELADO = 0, FECHO_GRAVADO = 1, FECHO_DESCARTADO = 2 };
    // Builds the optimiser of a run for the data store, owned by this run.
    using FabricaOptimiza = std::function<std::unique_ptr<COptimiza>(TabHora*, CRegistoExecucao*)>;

    explicit COptimizaExecucao(COptimizaObserver* observer = nullptr);
    COptimizaExecucao(const COptimizaExecucao&) = delete;
    COptimizaExecucao& operator=(const COptimizaExecucao&) = delete;
    // Stops a run still going, waits for it and deletes the optimiser.
    ~COptimizaExecucao() override;

    // Binds the run to the data store and takes a copy of the parameter block (none for the
    // placements; a block of an unknown algorithm is not copied).
    void Init(TabHora* tabHora, const CAlgoritmoParam* bloco, EOrigem origem);
    TabHora* GetTabHora() const { return m_pTabHora; }
    const CAlgoritmoParam* GetParametros() const override { return m_Parametros.get(); }
    COptimiza* GetOptimizador() const { return m_Optimizador.get(); }
    // The seed of the run about to start; without one it is drawn from the clock.
    void SetSemente(std::optional<uint32_t> semente) { m_Semente = semente; }
    // Detaches (null) or replaces the observer; the log written meanwhile is dropped.
    void SetObserver(COptimizaObserver* observer);
    // How CanBreakOptimizacao waits for the stopped run: blocked on the end event unless a wait
    // is given, which must return once 'pronto' answers true (a window keeps its events going).
    using Espera = std::function<void(const std::function<bool()>& pronto)>;
    void SetEspera(Espera espera) { m_Espera = std::move(espera); }
    // Where the run's writes into the current solution are made (its result, a phase's placement,
    // the start put back after a failure): handed by 'envia' to the caller's thread (a window
    // queues them to its event loop), the worker waiting until each is made. Without it, or while
    // this object itself blocks the caller's thread waiting for the worker (WaitFim, an
    // interruption without a wait of SetEspera, its destruction), the worker makes them.
    using Envio = std::function<void(std::function<void()> escrita)>;
    void SetEnvio(Envio envia);

    // A window in which nothing runs holds the current solution as it is, as a run from its start:
    // its "Sim" keeps it.
    void TomaSolucao();

    // Starts a run: takes the starting solution, builds the optimiser, writes the header (and the
    // heading of the critical values when asked) and wakes it; 'modo' is set on the optimiser
    // before it is woken (0: it sets its own). A run holds one optimiser: false when one was
    // started already or nothing could be built.
    bool Start(const FabricaOptimiza& fabrica, const QString& cabecalho, bool valoresCriticos, int modo);

    // The start routines of the run commands. The initial placement places every lesson of the
    // term; the incremental one the missing lessons of the class chosen in the term's
    // optimisation record (ParamOptimizacao::SetTurmaIncremental); the hill climbing runs the
    // neutral walk for method 6 of the bound block, else the hill climbing (the defaults without
    // a hill-climbing block).
    bool StartColocacaoInicial();
    bool StartColocacaoIncremental();
    bool StartHillClimbing();
    // The annealing and the tabu search with the bound block (their defaults without one).
    bool StartNewSA();
    bool StartTabuSearch();

    bool IsRunning() const { return m_nRunning.load() != 0; }
    bool IsFinished() const { return m_nFinished.load() != 0; }

    // Log writers and ends of the run, called by the optimisers from their worker.
    void ShowCalculaSolucaoInicial() override;
    void MarcaTempo() override;
    void ShowFase1() override;
    void ShowFase2() override;
    void ShowCusto() override;
    void ShowIteracao() override;
    // Critical values of one class or teacher; of every class or teacher (totals) with null.
    void ShowResumoTurma(const TurmaHorario* turma) override;
    void ShowTemposLivres(const ProfessorHorario* professor) override;
    void ShowResumoTurmas() override;
    void ShowAulasNaoColocadasTurma(const TurmaHorario* turma) override;
    void ShowProgresso(int percentagem) override;
    void ShowAulasImpossiveis() override;
    void AppendLog(const QString& texto) override;
    void FimColocacao() override;
    void BreakExecucao() override;
    // The run ended on an error: the modules are put back where they were at the start, then the
    // log and the observer say so, with the reason.
    void FalhaColocacao(const QString& motivo) override;
    // A write into the current solution, where SetEnvio says (worker).
    void EscreveNaSolucao(const std::function<void()>& escrita) override;

    // Asks whether to interrupt a run in progress; on yes stops it, waits for it and writes the
    // interruption lines. True when no run is going on any more.
    bool CanBreakOptimizacao();
    void InterrupcaoOtimizacao();
    // Closing the run: asks whether to save the changed timetables; yes writes the current
    // solution into the current term, no reloads the term's stored lessons, cancel keeps it open.
    // A write that fails (said in an error box) also keeps it open, its result in memory. Only
    // this run's result is kept or dropped: when another run took the solution after it, yes is
    // refused (TextoSubstituida) and no changes nothing; while another run works on the solution,
    // both are refused (ComandosOptimizacao); another window's run is never interrupted from here.
    EFecho SaveModified();
    // Waits for the end of the run (for callers without a window): the run lets the solution go.
    void WaitFim();

    // The sentence that follows the reason of a failed run.
    static const QString TextoReposicao;
    // Why "Sim" is refused when another run took the solution after this one.
    static const QString TextoSubstituida;

private:
    using Relogio = std::chrono::steady_clock;
    // One write handed to the caller's thread: made once, by that thread or, once the caller
    // blocks, by the worker.
    struct PedidoEscrita {
        enum EEstado { Pendente, EmCurso, Feita };
        std::function<void()> escrita;
        std::mutex mutex;
        std::condition_variable cond;
        EEstado estado = Pendente;
        bool suspenso = false;
        std::exception_ptr erro;
        // Makes the write unless it was taken already; true when this call made it.
        bool Faz();
    };

    void Escreve(const QString& texto, bool destaque = false);
    void AguardaOptimizador();
    // The caller's thread is about to block waiting for the worker: the writes are the worker's.
    void SuspendeEnvio();
    void FimDaExecucao();
    // The run lets the solution go: its window has decided, or it is going.
    void Larga();
    QString TempoDecorrido(Relogio::time_point desde) const;
    bool TemAulas(const TurmaHorario* turma) const;
    bool IsActiva(const TurmaHorario* turma) const;
    bool IsActivo(const ProfessorHorario* professor) const;

    COptimizaObserver* m_pObserver;
    TabHora* m_pTabHora = nullptr;
    EOrigem m_Origem = EOrigem::AulasGravadas;
    std::unique_ptr<CAlgoritmoParam> m_Parametros;
    std::optional<uint32_t> m_Semente;

    std::mutex m_LogLock;
    Relogio::time_point m_Inicio;
    Relogio::time_point m_Volta;
    Relogio::time_point m_Fim;
    std::atomic<int> m_nRunning{0};
    std::atomic<int> m_nFinished{0};

    // End-of-run event: auto-reset.
    std::mutex m_FimMutex;
    std::condition_variable m_FimCond;
    bool m_bFimEvent = false;

    std::unique_ptr<COptimiza> m_Optimizador;
    Espera m_Espera;

    std::mutex m_EnvioLock;
    Envio m_Envio;
    bool m_bEnvioSuspenso = false;
    std::shared_ptr<PedidoEscrita> m_pPedido;
    std::atomic<bool> m_bEscreveu{false};
    // The run took the solution once (Start, TomaSolucao): it has a result of its own.
    bool m_bTomou = false;
    // The modules' positions when the run started, for a run that fails.
    std::unique_ptr<CHorarioModulosPop> m_pInicio;
};
