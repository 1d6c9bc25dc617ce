#pragma once

#include <condition_variable>
#include <mutex>

// A point where a worker is held until the test lets it go: the first thread to arrive (Chega)
// waits there; the test waits for that arrival (EsperaChegada), works on the live program, then
// lets it go (Solta). Let go before anyone arrives, nobody waits. Going away lets it go.
class Trinco {
public:
    Trinco() = default;
    ~Trinco() { Solta(); }
    Trinco(const Trinco&) = delete;
    Trinco& operator=(const Trinco&) = delete;

    void Chega() {
        std::unique_lock lock(m_Mutex);
        if (m_bChegou)
            return;
        m_bChegou = true;
        m_Cond.notify_all();
        m_Cond.wait(lock, [this] { return m_bSolto; });
    }
    void EsperaChegada() {
        std::unique_lock lock(m_Mutex);
        m_Cond.wait(lock, [this] { return m_bChegou; });
    }
    void Solta() {
        {
            std::lock_guard lock(m_Mutex);
            m_bSolto = true;
        }
        m_Cond.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bChegou = false;
    bool m_bSolto = false;
};
