#pragma once

#include <chrono>
#include <optional>

// A wait for another program (a lock, an index being made): pauses that begin short, as most are
// over at once, and grow, never past the wait's bound, which runs from its first pause.
class CPrazoEspera {
public:
    using Relogio = std::chrono::steady_clock;

    explicit CPrazoEspera(Relogio::duration limite) : m_Limite(limite) {}

    // The pause before try `tentativa` (0 the first) of such a wait.
    static Relogio::duration Passo(int tentativa);
    // Pauses before another try: false, without pausing, once the bound is reached.
    bool Pausa(int tentativa);

private:
    Relogio::duration m_Limite;
    std::optional<Relogio::time_point> m_Prazo;
};
