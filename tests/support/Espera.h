// Waits of the tests: each for its event (a worker's end, a reply, a box on the screen), never for
// a stretch of time, and each with a bound.
#pragma once

#include <QtCore/qtestsupport_core.h>

#include <chrono>
#include <thread>

// The bound of every wait for an event and of every box on the screen. Passing tests wait
// milliseconds, a second or two on a machine loaded with other builds; a wait that reaches the bound
// is a fault (the event never comes, the box is never answered), which fails its test with what it
// was waiting for instead of leaving the run hanging until ctest's time-out. Sanitized builds run
// several times slower and get a longer one.
#ifdef ORVO_TESTES_SANITIZADOS
inline constexpr std::chrono::milliseconds LimiteEspera{120000};
#else
inline constexpr std::chrono::milliseconds LimiteEspera{30000};
#endif

// Processes the thread's events until the condition holds; false when the bound passed first.
template <class Condicao>
[[nodiscard]] bool EsperaQue(Condicao condicao, std::chrono::milliseconds limite = LimiteEspera) {
    return QTest::qWaitFor(condicao, static_cast<int>(limite.count()));
}

// The same for a thread that has no events to process (a headless test beside a worker or a
// server): the condition is looked at every millisecond.
template <class Condicao>
[[nodiscard]] bool EsperaSemEventos(Condicao condicao, std::chrono::milliseconds limite = LimiteEspera) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (!condicao()) {
        if (std::chrono::steady_clock::now() >= fim)
            return condicao();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
