#pragma once

#include <cstdint>

// The demo school's own random engine (splitmix64). The standard library's
// distributions differ between implementations; this engine and its range
// reduction do not, so one seed gives the same school on every platform.
class CDemoRandom {
public:
    explicit CDemoRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in 0 .. n-1; 0 when n is below 2.
    int Below(int n) { return n < 2 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // True with the given chance in percent.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint64_t m_state;
};
