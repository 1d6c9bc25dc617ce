#include "platform/TrabalhoUnico.h"

#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"

#include <exception>

CTrabalhoUnico::~CTrabalhoUnico() {
    Termina();
}

bool CTrabalhoUnico::Inicia() {
    if (!CreateThread())
        return false;
    {
        std::lock_guard lock(m_Mutex);
        m_bIniciado = true;
    }
    Wake();
    return true;
}

void CTrabalhoUnico::DoWork() {
    try {
        Run();
    } catch (const std::exception& e) {
        CTrcLogger::Log(3, "CTrabalhoUnico::DoWork(): %s", e.what());
        NotifyErrorBox(QString::fromLocal8Bit(e.what()));
    }
    // One piece of work per worker.
    SetStopFlag();
}

void CTrabalhoUnico::EndWork() {
    {
        std::lock_guard lock(m_Mutex);
        m_bFim = true;
    }
    m_Fim.notify_all();
}

void CTrabalhoUnico::WaitFim() {
    std::unique_lock lock(m_Mutex);
    m_Fim.wait(lock, [this] { return m_bFim || !m_bIniciado; });
}

bool CTrabalhoUnico::IsFim() const {
    std::lock_guard lock(m_Mutex);
    return m_bFim;
}

void CTrabalhoUnico::Termina() {
    // A stop given before the worker took its wake would skip the work: the end comes first.
    WaitFim();
    Stop();
}
