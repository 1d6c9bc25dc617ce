#pragma once

#include "model/solucao/NumCriterios.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPosicaoModulo;

// One move of the local searches: one or more modules of a candidate
// timetable relocated to new positions, with what the relocation does to the
// cost. A move is a value: it owns copies of the positions it names and is
// copied and assigned freely. Entries are three parallel lists (position
// copy, module index, slot shift); no two entries name the same module at
// the same day and hour.
//
// The neighbourhood code copies moves many times per step, so a move keeps
// the position copies it gave up (Clear, assignment) and reuses them: a
// warmed-up search copies moves without allocating.
class CAlgorithmMove {
public:
    static constexpr int NumCriterios = NumCriteriosCusto;
    using Criterios = std::array<int, NumCriterios>;

    // No entries, zero deltas, the unchanged flag set (an empty move changes nothing).
    CAlgorithmMove();
    CAlgorithmMove(const CAlgorithmMove& other);
    CAlgorithmMove(CAlgorithmMove&& other) noexcept;
    CAlgorithmMove& operator=(const CAlgorithmMove& other);
    CAlgorithmMove& operator=(CAlgorithmMove&& other) noexcept;
    virtual ~CAlgorithmMove();

    void swap(CAlgorithmMove& other) noexcept;

    // Same deltas and flag, and entry by entry the same module at the same day
    // and hour; shifts, rooms and criterion deltas are not compared.
    bool operator==(const CAlgorithmMove& other) const;
    // Ordered by cost delta only; equal deltas are unordered.
    bool operator<(const CAlgorithmMove& other) const { return m_DeltaCusto < other.m_DeltaCusto; }

    // Appends a copy of the position (composite kept composite) unless the
    // module already has an entry at that day and hour.
    void AddPosicao(const CPosicaoModulo& posicao, int modulo, int deslocamento);
    // Merges another move: its entries (duplicates dropped), its deltas
    // summed, the flag kept only when both are set.
    void Append(const CAlgorithmMove& other);
    // Drops the entries; deltas and flag stay.
    void Clear();

    int GetNumEntradas() const { return static_cast<int>(m_Modulos.size()); }
    // -1 / null outside the entries.
    int GetModulo(int i) const {
        return i >= 0 && i < GetNumEntradas() ? m_Modulos[static_cast<std::size_t>(i)] : -1;
    }
    int GetDeslocamento(int i) const {
        return i >= 0 && i < static_cast<int>(m_Deslocamentos.size())
                   ? m_Deslocamentos[static_cast<std::size_t>(i)]
                   : -1;
    }
    CPosicaoModulo* GetPosicao(int i) const {
        return i >= 0 && i < static_cast<int>(m_Posicoes.size()) ? m_Posicoes[static_cast<std::size_t>(i)]
                                                                 : nullptr;
    }
    bool HasModulo(int modulo) const;
    bool HasModuloNoDia(int modulo, int dia) const;
    bool ContemPosicao(int modulo, int dia, int hora) const;

    // The owned position copies and module indices, for the tabu search's
    // undo of a move, which consumes them (removes and deletes what it plays).
    std::vector<CPosicaoModulo*>& GetPosicoes() { return m_Posicoes; }
    std::vector<int>& GetModulos() { return m_Modulos; }

    // Read and written directly by the neighbourhood procedures and the searches.
    Criterios m_DeltaCriterios{}; // per criterion, in the candidate's order
    std::int64_t m_DeltaSecundario = 0;
    int m_DeltaCusto = 0; // tenths
    // Set when building the move found a module with no other place to go.
    bool m_bIgual = true;

private:
    // Takes the storage a destroyed move left on this thread, or reserves its own.
    void TomaArmazem();
    CPosicaoModulo* NovaCopia(const CPosicaoModulo& posicao);
    void LibertaEntradas();

    std::vector<CPosicaoModulo*> m_Posicoes; // owned
    std::vector<int> m_Modulos;
    std::vector<int> m_Deslocamentos;
    std::vector<CPosicaoModulo*> m_Livres; // owned spare copies
};

inline void swap(CAlgorithmMove& a, CAlgorithmMove& b) noexcept {
    a.swap(b);
}
