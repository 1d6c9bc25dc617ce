/*
 * Runs units of work on one thread, driven by flags that m_Mutex guards. Wake and Stop set their
 * flags under it and then notify; ThreadLoop consumes the wake and runs the unit unlocked.
 */
#include "platform/ThinThread.h"

#include <chrono>

CThinThread::~CThinThread() {
    Stop();
}

bool CThinThread::CreateThread(uint32_t timeoutMs) {
    std::lock_guard lock(m_Mutex);
    // m_bCriado is never cleared, so an object makes one thread in its life, even after Stop.
    if (m_bCriado)
        return false;
    m_nTimeout = timeoutMs;
    m_bStop = false;
    m_bTerminado = false;
    m_bCriado = true;
    m_Thread = std::thread(&CThinThread::ThreadLoop, this);
    return true;
}

void CThinThread::Wake() {
    {
        std::lock_guard lock(m_Mutex);
        m_bAcordar = true;
    }
    m_Acordar.notify_one();
}

// Nothing is notified here: a worker already waiting sees the flag only at its next wake or
// time-out.
void CThinThread::SetStopFlag() {
    std::lock_guard lock(m_Mutex);
    m_bStop = true;
}

void CThinThread::Stop() {
    {
        std::lock_guard lock(m_Mutex);
        m_bStop = true;
        m_bAcordar = true;
    }
    m_Acordar.notify_one();
    // The worker cannot wait for its own end or join itself.
    if (m_Thread.get_id() == std::this_thread::get_id())
        return;
    {
        std::unique_lock lock(m_Mutex);
        m_Terminado.wait(lock, [this] { return m_bTerminado; });
    }
    // Several threads may call Stop: the first joins, the others then find nothing joinable.
    std::lock_guard join(m_JoinMutex);
    if (m_Thread.joinable())
        m_Thread.join();
}

bool CThinThread::IsRunning() const {
    std::lock_guard lock(m_Mutex);
    return m_bCriado && !m_bTerminado;
}

void CThinThread::ThreadLoop() {
    bool iniciado = false;
    std::unique_lock lock(m_Mutex);
    while (!m_bStop) {
        if (m_nTimeout == INFINITO)
            m_Acordar.wait(lock, [this] { return m_bAcordar || m_bStop; });
        else
            m_Acordar.wait_for(lock, std::chrono::milliseconds(m_nTimeout),
                               [this] { return m_bAcordar || m_bStop; });
        m_bAcordar = false;
        // Stop wins over a pending wake: that unit is not run.
        if (m_bStop)
            break;
        lock.unlock();
        // StartWork waits for the first wake: by then the object is fully built.
        if (!iniciado) {
            StartWork();
            iniciado = true;
        }
        DoWork();
        lock.lock();
    }
    lock.unlock();
    if (iniciado)
        EndWork();
    lock.lock();
    // Set after EndWork, so a Stop from another thread returns only once EndWork is done.
    m_bTerminado = true;
    lock.unlock();
    m_Terminado.notify_all();
}
