#pragma once

#include "platform/TrabalhoUnico.h"

#include <condition_variable>
#include <mutex>

// A batch export as the store sees it: a worker that runs until the test lets it go.
class TrabalhoRetido : public CTrabalhoUnico {
public:
    ~TrabalhoRetido() override {
        Solta();
        Termina();
    }
    void Solta() {
        {
            std::lock_guard lock(m_Mutex);
            m_bSolto = true;
        }
        m_Cond.notify_all();
    }

protected:
    void Run() override {
        std::unique_lock lock(m_Mutex);
        m_Cond.wait(lock, [this] { return m_bSolto; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bSolto = false;
};
