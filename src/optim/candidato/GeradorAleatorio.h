#pragma once

#include <cstdint>
#include <random>

// The random source of one optimisation run. Every draw of the search goes
// through the run's own engine, so a run is repeated exactly by its seed and
// two runs on different threads never share state. Draws lie in 0..32767,
// the range the search's formulas were tuned for (they divide by RandMax).
class CGeradorAleatorio {
public:
    static constexpr int RandMax = 32767;

    explicit CGeradorAleatorio(std::uint32_t seed = 1) : m_Engine(seed), m_Seed(seed) {}

    void Seed(std::uint32_t seed) {
        m_Engine.seed(seed);
        m_Seed = seed;
    }
    std::uint32_t GetSeed() const { return m_Seed; }

    // A value in 0..RandMax.
    int Rand() { return static_cast<int>(m_Engine() >> 17); }
    // A value in 0..n-1 (0 when n < 1), as Rand() % n.
    int Rand(int n) { return n > 0 ? Rand() % n : 0; }
    // A value in [0, 1), from 24 bits of one draw so that it never reaches 1.
    double Uniforme() { return static_cast<double>(m_Engine() >> 8) / 16777216.0; }

private:
    std::mt19937 m_Engine; // the same sequence on every platform for one seed
    std::uint32_t m_Seed;
};
