#pragma once

#include "framework/OrvoDoc.h"
#include "optim/search/OptimizaObserver.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CAlgoritmoParam;
class CFramePrincipal;
class COptimizaExecucao;
class COptimizaView;
class TabHora;

// The document of a run window: one run (COptimizaExecucao) and the log its view shows. The
// worker's text is queued under a lock and appended by the user-interface thread in batches (at
// most ten a second), so that a run writing a line per iteration cannot freeze the window; the
// end and the failure of a run reach the window queued as well, and the run's writes into the
// current solution are made on the user-interface thread (COptimizaExecucao::SetEnvio). Closing
// asks whether to interrupt the window's own run while it goes on, and whether to keep its result;
// the window holds the current solution until then, even when nothing runs in it.
class COptimizaDoc : public COrvoDoc, public COptimizaObserver {
    Q_OBJECT
public:
    static constexpr int IntervaloLogMs = 100;

    COptimizaDoc(CDocTemplate* tmpl, CFramePrincipal* frame);
    ~COptimizaDoc() override;

    // Binds the run to the data store and keeps a copy of the block (none for the placements);
    // the title becomes "Otimização".
    void Init(TabHora* tabHora, const CAlgoritmoParam* bloco);
    // The run starts from the solution as it is: the command has reloaded the stored lessons.
    bool StartColocacaoInicial();
    bool StartColocacaoIncremental();
    bool StartNewSA();
    bool StartTabuSearch();
    bool StartHillClimbing();
    // Nothing runs; the window holds the solution as it is.
    void StartEmpty();
    // Only the heading of a "Colocação COSA" run: no optimiser exists for it; the window holds the
    // solution as it is.
    void StartColocacaoCOSA();

    bool IsRunning() const;
    COptimizaExecucao* GetExecucao() const { return m_pExecucao.get(); }
    // The exclusive access taken by "I&terativa", given back once the window has closed.
    void SetAcessoExclusivo(bool tomado) { m_bAcessoExclusivo = tomado; }

    // "Inter&romper": asks, stops the run and waits for it while the window keeps processing
    // its timers and queued events. True when no run is going on any more.
    bool CanBreakOptimizacao();
    // Asks to interrupt this window's run while it goes on, then the save question; the runs of
    // the other windows go on (COptimizaExecucao::SaveModified).
    bool SaveModified() override;
    // The window has closed: the optimising flag is cleared, the exclusive access given back and
    // the run released.
    void OnCloseDocument();
    // The run (ended or interrupted by now) is deleted: it refers to the data store, which may go
    // before this document does.
    void Liberta();

    // Appends the queued text to the view now.
    void Flush();

    // The run's observer (any thread).
    void AppendLog(const QString& texto, bool destaque) override;
    void OnFimExecucao(bool interrompida) override;
    void OnFalhaExecucao(const QString& motivo) override;

private:
    COptimizaView* GetView() const;
    void Escreve(const QString& texto, bool destaque = false);
    void AposFim();
    void MostraFalha(const QString& motivo);
    // The run's writes into the current solution handed over meanwhile, made now.
    void FazEscritas();
    // Runs f on this window's thread at its next turn, and never inside a statement's wait for
    // another program's lock (CAposEspera).
    void Depois(std::function<void()> f);

    // The main window, null once it has gone.
    CFramePrincipal* Frame() const { return m_pJanela ? m_pFrame : nullptr; }

    CFramePrincipal* m_pFrame;
    QPointer<QMainWindow> m_pJanela;
    TabHora* m_pTabHora = nullptr;
    std::unique_ptr<COptimizaExecucao> m_pExecucao;
    bool m_bAcessoExclusivo = false;
    bool m_bFechado = false;

    std::mutex m_FilaLock;
    std::vector<std::pair<QString, bool>> m_Fila;
    std::mutex m_EscritasLock;
    std::vector<std::function<void()>> m_Escritas;
    QTimer m_Timer;
};
