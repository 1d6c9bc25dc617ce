#pragma once

#include <array>
#include <cstddef>
#include <vector>

// A small set of pointers for "count each class (teacher) once" walks: it
// lives on the stack and only allocates past its inline capacity.
template <class T, std::size_t N = 48> class Vistos {
public:
    // True when the item was not seen before (and is now).
    bool Insere(const T* item) {
        for (std::size_t i = 0; i < m_Num; ++i) {
            if (m_Itens[i] == item)
                return false;
        }
        for (const T* v : m_Extra) {
            if (v == item)
                return false;
        }
        if (m_Num < N)
            m_Itens[m_Num++] = item;
        else
            m_Extra.push_back(item);
        return true;
    }

private:
    std::array<const T*, N> m_Itens{};
    std::size_t m_Num = 0;
    std::vector<const T*> m_Extra;
};
