/*
 * Paces repeated tries with pauses growing from 1 to 25 ms until a time limit has passed.
 */
#include "db/PrazoEspera.h"

#include <algorithm>
#include <iterator>
#include <thread>

CPrazoEspera::Relogio::duration CPrazoEspera::Passo(int tentativa) {
    static constexpr int kPausasMs[] = {1, 2, 5, 10, 15, 20, 25};
    return std::chrono::milliseconds(
        kPausasMs[std::clamp(tentativa, 0, static_cast<int>(std::size(kPausasMs)) - 1)]);
}

bool CPrazoEspera::Pausa(int tentativa) {
    const Relogio::time_point agora = Relogio::now();
    if (!m_Prazo)
        m_Prazo = agora + m_Limite;
    if (agora >= *m_Prazo)
        return false;
    // Cut to the time left: with 3 ms to go, a 10 ms step sleeps 3.
    std::this_thread::sleep_for(std::min(*m_Prazo - agora, Passo(tentativa)));
    return true;
}
