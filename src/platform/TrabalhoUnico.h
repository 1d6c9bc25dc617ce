#pragma once

#include "platform/ThinThread.h"

#include <condition_variable>
#include <mutex>

// A worker that runs one piece of work (Run) once, then ends by itself: the export workers. Its
// end is signalled once Run has returned, and stays signalled. A failure that Run lets escape is
// logged and told (NotifyErrorBox), never thrown out of the thread.
//
// A class that derives from it calls Termina in its own destructor, so that Run never works on a
// half-destroyed object.
class CTrabalhoUnico : public CThinThread {
public:
    CTrabalhoUnico() = default;
    ~CTrabalhoUnico() override;

    // Starts the worker and wakes it once; false when the thread cannot be made.
    bool Inicia();
    // Waits, without time-out, until Run has returned; at once when the worker never started.
    void WaitFim();
    // Whether Run has returned.
    bool IsFim() const;

protected:
    // The work, on the worker thread.
    virtual void Run() = 0;
    // Waits for the end (when the worker started), then stops the thread.
    void Termina();

private:
    void DoWork() final;
    void EndWork() final;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Fim;
    bool m_bIniciado = false;
    bool m_bFim = false;
};
