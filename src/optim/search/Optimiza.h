#pragma once

#include "model/solucao/ParamOptimizacao.h"
#include "optim/candidato/FimAmostra.h"
#include "optim/candidato/GeradorAleatorio.h"
#include "platform/ThinThread.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

class CRegistoExecucao;
class CAlgorithmMove;
class CHorarioModulos;
class CHorarioModulosUtil;
class CSolucaoHorario;

// One optimisation run on its own worker thread. It keeps a copy of the term's limits and
// weights, a stop byte that the caller sets to interrupt it, the run's random numbers, and the
// mode that says how its end is reported to its owner (the run in a window); a run without owner
// (batch) reports nothing and is waited for with WaitFimExecucao.
//
// Created idle; Start runs it once; a second Start does nothing. The concrete optimiser's
// destructor calls CThinThread::Stop first, which waits for a run in progress to return.
class COptimiza : public CThinThread {
public:
    enum EModo { MODO_NENHUM = 0, MODO_INICIAL = 1, MODO_INCREMENTAL = 2, MODO_ITERATIVO = 3 };
    // Indices of the evaluation counters.
    enum { AVALIACOES_COMPLETAS = 0, AVALIACOES_INCREMENTAIS = 1, AVALIACOES_RESTRICOES = 2 };

    COptimiza(const ParamOptimizacao* parametros, CRegistoExecucao* owner);
    ~COptimiza() override;

    // Wakes the worker to run once.
    void Start();
    // Asks the run to stop (the caller passes 1); the run ends at its next test.
    virtual void Stop(uint8_t valor);
    bool IsStopped() const;
    void SetModo(int modo) { m_nModo = modo; }
    int GetModo() const { return m_nModo; }
    // Tells the owner that the run stopped on request.
    void ReportBreak();

    // The whole run, on the worker (or, for a batch, on the caller's thread).
    virtual void Run() = 0;
    // Whether the run has nothing to place or improve: its candidate holds no module that it may
    // move (a school without lessons, or with every lesson fixed). Such a run ends at once.
    bool IsSemTrabalho() const;

    // Figures of the run's log lines; 0 unless the optimiser keeps them. Costs are in units.
    virtual double GetCustoMedio() const { return 0.0; }
    virtual double GetCustoCorrente() const { return 0.0; }
    virtual double GetMelhorCusto() const { return 0.0; }
    virtual int GetIteracao() const { return 0; }
    virtual int GetAulasColocadas() const { return 0; }
    virtual int GetTotalAulas() const { return 0; }
    virtual int GetDuracao() const { return 0; }
    // The candidate the run works on (before the run, the one it starts from); none when it keeps
    // no candidate of its own.
    virtual const CHorarioModulos* GetCandidatoActual() const { return nullptr; }
    // The log's account of the initial solution, after the random walk that computed it: the cost
    // the walk started from, which timetable the search kept and at what cost, and the lessons
    // placed in the timetable the walk started from (the run's start, or for a restart the
    // timetable the search had reached) that the candidate now leaves out, with why each stays
    // out. Empty before any walk. On the run's worker.
    QString DescreveSolucaoInicial() const;

    // The seed of the next run; without one the run draws it from the clock.
    void SetSemente(std::optional<uint32_t> semente) { m_Semente = semente; }
    // Seeds the run's random numbers (from SetSemente or the clock) and logs the seed so that the
    // run can be repeated. Done by the worker before Run; a caller that runs Run itself calls it.
    uint32_t SemeiaAleatorio();
    uint32_t GetSementeUsada() const { return m_nSementeUsada; }
    CGeradorAleatorio& GetAleatorio() { return m_Aleatorio; }

    // Waits until the run has ended (normally or after a stop). At once when it already has; a
    // run that was never started never ends, so only callers that started it may wait.
    void WaitFimExecucao();
    bool IsFimExecucao() const;

    // The run ended on an error (logged) instead of finishing its work; the error's text, read
    // once the run has ended.
    bool IsFalhada() const { return m_bFalhada.load(); }
    const QString& GetMotivoFalha() const { return m_sMotivoFalha; }

    CRegistoExecucao* GetOwner() const { return m_pOwner; }
    const ParamOptimizacao& GetParametros() const { return m_Parametros; }
    int GetAvaliacoes(int i) const { return i >= 0 && i < 3 ? m_nAvaliacoes[i] : 0; }

protected:
    void DoWork() override;

    // The summary of each class and the free times of each teacher before a run, each list closed
    // by a null; with 'soTurmasComAulas' only the classes with lessons placed or to place.
    void MostraResumoInicial(const CSolucaoHorario* solucao, bool soTurmasComAulas);
    // The candidate's evaluation counters added to the run's, and zeroed.
    void AcumulaAvaliacoes(CHorarioModulos& candidato);

    // Steps the searches share, called by each search's loop in its own order.
    // Rotation through the neighbourhood procedures: once more than 'limite' iterations went by
    // without improvement (0: never), the next procedure of the list, counting again from 0.
    static void RodaProcedimento(int& semMelhoria, int& indiceLista, int limite, int numProcedimentos);
    // The cost of a candidate on which the move has just been applied: the cost and secondary
    // cost before it plus the move's changes, its criteria changes, and whether it was a move
    // between equal neighbours.
    static void ActualizaCusto(CHorarioModulos& candidato, const CAlgorithmMove& movimento, int custo,
                               std::int64_t secundario);
    // After a search's random walk: how it ended and the timetable it started from, for the log.
    void FimDoPasseio(const CHorarioModulosUtil& util);
    // A run refused for its parameters: the reason goes to the trace log and the run's window.
    void RecusaParametros(const char* quem, const QString& erro);
    // The candidate's positions written into the solution's modules, through the owner
    // (CRegistoExecucao::EscreveNaSolucao) when there is one.
    void EscreveNaSolucao(CHorarioModulos& candidato, CSolucaoHorario* solucao);

    CRegistoExecucao* m_pOwner;
    ParamOptimizacao m_Parametros;
    int m_nAvaliacoes[3] = {0, 0, 0};
    // How the random walk that gave the current candidate ended; each search sets it after its walk.
    SFimAmostra m_FimAmostra;

private:
    // The lessons of 'inicio' that the candidate leaves out, one line each with why.
    QString DescreveAulasTiradas(const CHorarioModulos& inicio) const;
    void Falha(const QString& motivo);
    // The end of a run with nothing to do, said in its log.
    void TerminaSemTrabalho();

    mutable std::mutex m_Lock;
    uint8_t m_nStop = 0;
    int m_nModo = MODO_NENHUM;
    std::optional<uint32_t> m_Semente;
    uint32_t m_nSementeUsada = 0;
    CGeradorAleatorio m_Aleatorio;
    mutable std::mutex m_FimMutex;
    std::condition_variable m_FimCond;
    bool m_bFim = false;
    std::atomic<bool> m_bFalhada{false};
    QString m_sMotivoFalha;
    // The timetable the last walk started from (the walk's generator keeps it); none before one.
    const CHorarioModulos* m_pPartidaAmostra = nullptr;
};
