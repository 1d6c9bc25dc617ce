// Queries of a candidate that draw from the run's random engine.
#include "optim/candidato/GeradorAleatorio.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"

#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>

int CHorarioModulos::GetIndiceAleatorio(int dia, int hora, CGeradorAleatorio& rnd) const {
    const int s = GetSlot(dia, hora);
    if (s < 0)
        return -1;
    const int n = m_Celulas[static_cast<size_t>(s)].GetNumModulos();
    return n > 0 ? rnd.Rand() % n : -1;
}

const std::vector<int>* CHorarioModulos::GetModulosTurmaAleatoria(int i, CGeradorAleatorio& rnd) const {
    if (i < 0 || i >= m_NumModulos || !m_pSolucao)
        return nullptr;
    if (m_pListas) {
        // The module's classes from the population's list (the same ids as the module's).
        const CHorarioModulosPop::SIndices turmas = m_pListas->GetTurmasModulo(i);
        const auto n = static_cast<int>(turmas.fim - turmas.inicio);
        return n < 1 ? nullptr : GetModulosTurma(turmas.inicio[rnd.Rand() % n]);
    }
    const CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(i)].get();
    const int n = p->GetNumIdsTurma();
    if (n < 1)
        return nullptr;
    return GetModulosTurma(p->GetIdTurma(rnd.Rand() % n));
}

const std::vector<int>* CHorarioModulos::GetModulosProfessorAleatorio(int i, CGeradorAleatorio& rnd) const {
    if (i < 0 || i >= m_NumModulos || !m_pSolucao)
        return nullptr;
    const CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(i)].get();
    const int n = p->GetNumIndicesProfessor();
    if (n < 1)
        return nullptr;
    const int t = p->GetIndiceProfessor(rnd.Rand() % n);
    const auto& professores = m_pSolucao->GetProfessores();
    if (t < 0 || t >= static_cast<int>(professores.size()))
        return nullptr;
    return &professores[static_cast<size_t>(t)]->GetChavesB();
}

namespace {

// The subject key of a simple module whose assignment has one, else -1 (the identity test then
// decides).
int ChaveDisciplinaSimples(const Modulo* m) {
    if (!m || m->IsComposto())
        return -1;
    const DiscAtrib* disc = m->GetDiscAtrib();
    return disc ? disc->GetChaveIdentidade() : -1;
}

// The modules of origem (a class's or teacher's key list, free of repeats) other than i, of
// another subject and at another position, appended to lista without repeats. Only entries that
// lista held before the call need the repeat search.
void Relacionados(const CHorarioModulos& c, int i, const std::vector<int>* origem, std::vector<int>& lista) {
    if (!origem)
        return;
    const CPosicaoModulo* p = c.GetPosicao(i);
    const auto antigas = static_cast<std::ptrdiff_t>(lista.size());
    const int numPosicoes = c.GetNumPosicoes();
    // Positions at p's day and hour are found by their Lugar, read from one small array.
    const std::uint32_t lugar = CHorarioModulos::Lugar(p->GetDia(), p->GetHora());
    // Two simple modules with keys are of one subject when their keys are equal: the population
    // lists each position's key.
    const CHorarioModulosPop* pop = c.GetPopulacao();
    const std::vector<int>* chaves =
        pop && pop->GetSolucao() == c.GetSolucao() ? &pop->GetChavesDisciplinaSimples() : nullptr;
    const int numChaves = chaves ? static_cast<int>(chaves->size()) : 0;
    const int chave = p->GetDuracao() <= 0 ? -1
                      : i < numChaves    ? (*chaves)[static_cast<size_t>(i)]
                                         : ChaveDisciplinaSimples(p->GetModulo());
    if (chave >= 0 && numChaves >= numPosicoes && antigas == 0) {
        // Every position's key is listed and the list starts empty: written in place, at most one
        // entry per module of origem.
        const int* chavesPosicao = chaves->data();
        lista.resize(origem->size());
        int* saida = lista.data();
        size_t n = 0;
        for (const int k : *origem) {
            if (k == i || static_cast<unsigned>(k) >= static_cast<unsigned>(numPosicoes))
                continue;
            const int chaveQ = chavesPosicao[k];
            if (chaveQ == chave)
                continue;
            if (chaveQ < 0 && p->IsMesmaDisciplina(c.GetPosicao(k)))
                continue;
            if (c.GetLugar(k) == lugar)
                continue;
            saida[n++] = k;
        }
        lista.resize(n);
        return;
    }
    for (const int k : *origem) {
        if (k == i || k < 0 || k >= numPosicoes)
            continue;
        int chaveQ = -1;
        if (chave >= 0)
            chaveQ = k < numChaves ? (*chaves)[static_cast<size_t>(k)]
                                   : ChaveDisciplinaSimples(c.GetPosicao(k)->GetModulo());
        if (chaveQ >= 0 && chaveQ == chave)
            continue;
        const CPosicaoModulo* q = c.GetPosicao(k);
        if (chaveQ < 0 && p->IsMesmaDisciplina(q))
            continue;
        if (c.GetLugar(k) == lugar)
            continue;
        if (antigas == 0 || std::find(lista.begin(), lista.begin() + antigas, k) == lista.begin() + antigas)
            lista.push_back(k);
    }
}

} // namespace

void CHorarioModulos::GetModulosTurmaRelacionados(int i, std::vector<int>& lista,
                                                  CGeradorAleatorio& rnd) const {
    Relacionados(*this, i, GetModulosTurmaAleatoria(i, rnd), lista);
}

void CHorarioModulos::GetModulosProfessorRelacionados(int i, std::vector<int>& lista,
                                                      CGeradorAleatorio& rnd) const {
    Relacionados(*this, i, GetModulosProfessorAleatorio(i, rnd), lista);
}

void CHorarioModulos::GetModulosTurmaColocados(int i, std::vector<int>& lista, CGeradorAleatorio& rnd) const {
    GetModulosTurmaRelacionados(i, lista, rnd);
    for (size_t k = lista.size(); k-- > 0;) {
        if (!m_Posicoes[static_cast<size_t>(lista[k])]->IsColocado())
            lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(k));
    }
}
