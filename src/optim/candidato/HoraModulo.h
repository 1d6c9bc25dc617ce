#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One day/hour cell of a candidate timetable: the hour's teaching and lunch
// flags and the indices of the positions whose blocks cover it, in the order
// they were placed (a position once per cell it covers). The list keeps its
// capacity when entries leave, so a warmed-up search does not allocate.
class CHoraModulo {
public:
    CHoraModulo() = default;
    CHoraModulo(int hora, bool marcada, bool almoco)
        : m_Hora(static_cast<std::int16_t>(hora)), m_Marcada(marcada ? 1 : 0), m_Almoco(almoco ? 1 : 0) {
        m_Modulos.reserve(8);
    }
    virtual ~CHoraModulo() = default;
    CHoraModulo(const CHoraModulo&) = default;
    CHoraModulo& operator=(const CHoraModulo&) = default;

    int GetHora() const { return m_Hora; }
    bool IsMarcada() const { return m_Marcada != 0; }
    bool IsAlmoco() const { return m_Almoco != 0; }

    int GetNumModulos() const { return static_cast<int>(m_Modulos.size()); }
    int GetModulo(int i) const { return m_Modulos[static_cast<std::size_t>(i)]; }
    const std::vector<std::int16_t>& GetModulos() const { return m_Modulos; }
    void AddModulo(int indice) { m_Modulos.push_back(static_cast<std::int16_t>(indice)); }
    // Removes the index (listed at most once); false when it is not listed.
    bool RemoveModulo(int indice) {
        const std::size_t k = Procura(static_cast<std::int16_t>(indice));
        if (k == m_Modulos.size())
            return false;
        m_Modulos.erase(m_Modulos.begin() + static_cast<std::ptrdiff_t>(k));
        return true;
    }
    // Moves the index to the end of the list, the others keeping their order (appends it when it is
    // not listed): RemoveModulo and AddModulo in place.
    void PoeUltimo(int indice) {
        const std::int16_t valor = static_cast<std::int16_t>(indice);
        const std::size_t n = m_Modulos.size();
        const std::size_t k = Procura(valor);
        if (k == n) {
            m_Modulos.push_back(valor);
            return;
        }
        std::int16_t* d = m_Modulos.data();
        for (std::size_t j = k + 1; j < n; ++j)
            d[j - 1] = d[j];
        d[n - 1] = valor;
    }
    void Clear() { m_Modulos.clear(); }
    void Reserva(int n) { m_Modulos.reserve(static_cast<std::size_t>(n)); }
    // The cell's hour and flags, with no position listed (the list keeps its capacity).
    void Reinicia(int hora, bool marcada, bool almoco) {
        m_Hora = static_cast<std::int16_t>(hora);
        m_Marcada = marcada ? 1 : 0;
        m_Almoco = almoco ? 1 : 0;
        m_Modulos.clear();
    }

private:
    // Where the index is listed (the list's size when it is not).
    std::size_t Procura(std::int16_t valor) const {
        const std::int16_t* d = m_Modulos.data();
        const std::size_t n = m_Modulos.size();
        // A position is listed once per cell, and often last: it was the last placed there.
        if (n > 0 && d[n - 1] == valor)
            return n - 1;
        std::size_t k = 0;
        // A long list is searched a block of entries at a time, each block compared whole (the
        // compiler makes vector compares of it); the entry is then found inside its block.
        constexpr std::size_t Bloco = 16;
        for (; k + Bloco <= n; k += Bloco) {
            bool algum = false;
            for (std::size_t j = 0; j < Bloco; ++j)
                algum |= d[k + j] == valor;
            if (algum)
                break;
        }
        for (; k < n; ++k) {
            if (d[k] == valor)
                return k;
        }
        return n;
    }

    std::int16_t m_Hora = 0;
    std::uint8_t m_Marcada = 0;
    std::uint8_t m_Almoco = 0;
    std::vector<std::int16_t> m_Modulos;
};
