#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// A worker that owns one thread: created idle, it runs one unit of work (DoWork) each time it is
// woken, until it is told to stop. Optimisation runs and export workers derive from it.
//
// The wake is auto-reset: a wake given before the worker waits is kept, and several wakes before
// it waits count as one. A class that derives from it must call CThinThread::Stop in its own
// destructor, so that the worker never runs a unit on a half-destroyed object.
class CThinThread {
public:
    static constexpr uint32_t INFINITO = 0xFFFFFFFFu;

    CThinThread() = default;
    CThinThread(const CThinThread&) = delete;
    CThinThread& operator=(const CThinThread&) = delete;
    // Stops the worker and joins it.
    virtual ~CThinThread();

    // Creates the worker, idle until the first wake. A wait time-out other than INFINITO makes it
    // run a unit at every time-out as well. False when a worker was already created.
    bool CreateThread(uint32_t timeoutMs = INFINITO);
    // Makes the worker run one unit of work, or notice the stop flag.
    void Wake();
    // Sets the stop flag, wakes the worker and waits until its loop has ended; at once when it
    // has already ended or was never created. From the worker itself it only sets the flag.
    void Stop();
    // From creation until the worker's loop has ended.
    bool IsRunning() const;

protected:
    // On the worker: before the first unit and after the last one (only when a unit ran).
    virtual void StartWork() {}
    virtual void DoWork() = 0;
    virtual void EndWork() {}
    // Asks the loop to end after the current unit (normally from the worker).
    void SetStopFlag();

private:
    void ThreadLoop();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Acordar;
    std::condition_variable m_Terminado;
    bool m_bAcordar = false;
    bool m_bStop = false;
    bool m_bCriado = false;
    bool m_bTerminado = true;
    uint32_t m_nTimeout = INFINITO;
    std::mutex m_JoinMutex;
    std::thread m_Thread;
};
