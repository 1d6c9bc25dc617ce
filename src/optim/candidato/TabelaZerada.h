#pragma once

#include "optim/candidato/MemoriaMapeada.h"

#include <cstddef>
#include <type_traits>
#include <utility>

// A fixed-size array of slots that start as all-zero bytes, in memory mapped for it alone and
// backed by huge pages where the system gives them. For the open-addressing tables of a long
// search, millions of slots read at random one at a time: fresh mapped memory is zero without a
// pass that writes it, and a huge page spares most page faults on first touch and most TLB misses
// on later reads.
template <class T> class CTabelaZerada {
    static_assert(std::is_trivially_copyable_v<T>, "slots are copied and zeroed as bytes");

public:
    CTabelaZerada() = default;
    explicit CTabelaZerada(size_t n) : m_n(n), m_p(static_cast<T*>(CMemoriaMapeada::Zerada(n * sizeof(T)))) {}
    CTabelaZerada(const CTabelaZerada&) = delete;
    CTabelaZerada& operator=(const CTabelaZerada&) = delete;
    CTabelaZerada(CTabelaZerada&& other) noexcept { swap(other); }
    CTabelaZerada& operator=(CTabelaZerada&& other) noexcept {
        CTabelaZerada(std::move(other)).swap(*this);
        return *this;
    }
    ~CTabelaZerada() { CMemoriaMapeada::Liberta(m_p, m_n * sizeof(T)); }

    void swap(CTabelaZerada& other) noexcept {
        std::swap(m_n, other.m_n);
        std::swap(m_p, other.m_p);
    }
    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    T& operator[](size_t i) { return m_p[i]; }
    const T& operator[](size_t i) const { return m_p[i]; }
    T* begin() { return m_p; }
    T* end() { return m_p + m_n; }
    const T* begin() const { return m_p; }
    const T* end() const { return m_p + m_n; }

private:
    size_t m_n = 0;
    T* m_p = nullptr;
};
