#pragma once

#include <QString>

// What a run window implements to show a run: the log text and the end of the run.
//
// Both calls come with the run's log lock held, from the run's worker thread or from the thread
// that starts or interrupts the run. An implementation queues the text for its own thread and
// returns: it never waits for the user-interface thread, which may itself be waiting for the run.
class COptimizaObserver {
public:
    virtual ~COptimizaObserver() = default;
    // A piece of the log, to be appended at the end. 'destaque': shown in red (the heading of the
    // lessons that cannot be placed).
    virtual void AppendLog(const QString& texto, bool destaque) = 0;
    // The run has ended by itself (interrompida false) or stopped after an interruption.
    virtual void OnFimExecucao(bool interrompida) { (void)interrompida; }
    // The run ended on an error instead (motivo says which); OnFimExecucao is not called then.
    // Every window must say so: a failed run is never shown as a finished one.
    virtual void OnFalhaExecucao(const QString& motivo) = 0;
};
