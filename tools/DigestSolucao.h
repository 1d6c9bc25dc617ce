// A digest of where a term's solution stands: the day, hour and room of every module and of every
// member of a composite, then the candidate's whole cost and its cost per criterion. Equal digests
// mean the same timetable; the benchmarks print it and the same-seed tests compare it.
#pragma once

#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "store/TabHora.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace demo {

// FNV-1a over the eight bytes of each value.
class Digest {
public:
    void Add(long long v) {
        for (int k = 0; k < 8; ++k) {
            m_h ^= static_cast<std::uint64_t>(v >> (8 * k)) & 0xffu;
            m_h *= 1099511628211ull;
        }
    }
    std::string Hex() const {
        char texto[17];
        std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(m_h));
        return texto;
    }

private:
    std::uint64_t m_h = 1469598103934665603ull;
};

inline int IndiceSala(const CSolucaoHorario& s, const SalaHorario* sala) {
    const auto& salas = s.GetSalas();
    for (size_t k = 0; k < salas.size(); ++k) {
        if (salas[k] == sala)
            return static_cast<int>(k);
    }
    return -1;
}

// The digest of the store's solution; the cost and its criteria are handed back as well.
inline std::string DigestSolucao(TabHora* tab, int& custo, CHorarioModulos::Valores& valores) {
    const CSolucaoHorario& s = *tab->GetSolucao();
    Digest d;
    auto adiciona = [&](const Modulo* m) {
        d.Add(m->GetDia());
        d.Add(m->GetHora());
        d.Add(IndiceSala(s, m->GetSala()));
    };
    for (const Modulo* m : s.GetModulos()) {
        adiciona(m);
        if (m->IsComposto()) {
            for (const Modulo* membro : static_cast<const ModuloComposto*>(m)->GetMembros())
                adiciona(membro);
        }
    }
    CHorarioModulosPop pop(1, tab);
    valores = CHorarioModulos::Valores{};
    custo = pop.GetCandidato(0)->CalculaCusto(valores, -1);
    d.Add(custo);
    for (int x : valores)
        d.Add(x);
    return d.Hex();
}

} // namespace demo
