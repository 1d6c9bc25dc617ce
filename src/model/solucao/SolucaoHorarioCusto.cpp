// The quality of a solution and the distances between two solutions of one term.

#include "model/solucao/SolucaoHorario.h"

#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/CustoSolucao.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Day difference (returned) and teaching-hour difference of two positions.
int DiferencaPosicao(const Modulo* a, const Modulo* b, int& dh) {
    int dd = 0;
    a->GetDiferencaPosicao(b, dd, dh);
    return dd;
}

} // namespace

// Calls that pass a module and calls that pass none are counted apart, so each kind of evaluation
// can be followed on its own. Both hand over the same m_Custos.
double CSolucaoHorario::CalculaCusto(Modulo* modulo) {
    if (modulo)
        ++m_NumAvaliacoesModulo;
    else
        ++m_NumAvaliacoes;
    return CalculaCustoSolucao(this, modulo, m_Custos);
}

// Each placed module is lifted and tested at its own position against what is still placed, so its
// own lessons never count as a conflict. Removals take effect at once: when two modules share a
// cell under a hard overlap rule, the first in the list loses its lessons and the second then
// finds the cell free and stays.
void CSolucaoHorario::LimpaViolacoes() {
    if (!m_bBuilt)
        Build();
    const ParamOptimizacao& p = m_Parametros;
    // Only a rule whose weight is obligatory can cost a module its lessons; for any other weight
    // the check is not even run.
    auto duro = [&p](int peso) { return CriterioCusto::IsObrigatorio(p.GetPeso(peso)); };
    using P = ParamOptimizacao;
    for (Modulo* modulo : m_Modulos) {
        const int d = modulo->GetDia();
        const int h = modulo->GetHora();
        // Days and hours count from 1, so a lower value means the module has no position to test.
        if (d < 1 || h < 1)
            continue;
        // The order matters: the placement has to be saved before DesColoca removes it, or
        // RepoeAnterior would have nothing to put back.
        modulo->GuardaAnterior();
        modulo->DesColoca();
        // The hard rules in the order they are cleared; the first broken one
        // leaves the module without its lessons.
        const bool violada =
            (duro(P::PesoTurmaMaxAulasDia) &&
             modulo->GetExcessoHorasDiaTurmaEm(d, h, p.NumTurmaMaxHorasDia) > 0) ||
            (duro(P::PesoTurmaAulasSobrepostas) && modulo->IsTurmaOcupada(d, h)) ||
            (duro(P::PesoTurmaTemposProib) && modulo->IsTurmaProibida(d, h)) ||
            (duro(P::PesoTurmaMaxAulasSeguidas) &&
             modulo->GetExcessoSeguidasTurmaEm(d, h, p.NumTurmaMaxHorasSeguidas) > 0) ||
            (duro(P::PesoDocMaxAulasDia) &&
             modulo->GetExcessoHorasDiaProfessoresEm(d, h, p.NumDocMaxHorasDia) > 0) ||
            (duro(P::PesoDocAulasSobrepostas) && modulo->IsProfessorOcupado(d, h)) ||
            (duro(P::PesoDocTemposProib) && modulo->IsProfessorProibido(d, h)) ||
            (duro(P::PesoDocMaxAulasSeguidas) &&
             modulo->GetExcessoSeguidasProfessoresEm(d, h, p.NumDocMaxHorasSeguidas) > 0) ||
            (duro(P::PesoDiscAulasMesmaDisc) && modulo->HasAulasDiscDia(d)) ||
            (duro(P::PesoDiscTemposProib) && modulo->IsDiscProibida(d, h)) ||
            (duro(P::PesoDiscEspacoAulas) && modulo->GetViolacoesEspacamentoTotal(d, h, false) > 0);
        if (!violada)
            modulo->RepoeAnterior();
    }
}

long long CSolucaoHorario::DistanciaHash(const CSolucaoHorario* outra) const {
    return std::llabs(GetHashValue(this) - GetHashValue(outra));
}

// Squares the day and hour differences of each pair of modules at the same index and takes the
// root of the sum. With differences (1, 2) and (0, -2) the sum is 1 + 4 + 0 + 4 = 9 and the
// distance 3. A null solution gives 0, the same as equal positions.
double CSolucaoHorario::DistanciaEuclideana(const CSolucaoHorario* outra) const {
    if (!outra)
        return 0.0;
    // Past the shorter list the pairing means nothing: only common indices count.
    const size_t n = std::min(m_Modulos.size(), outra->m_Modulos.size());
    double soma = 0.0;
    for (size_t i = 0; i < n; ++i) {
        int dh = 0;
        const int dd = DiferencaPosicao(m_Modulos[i], outra->m_Modulos[i], dh);
        soma += static_cast<double>(dd) * dd + static_cast<double>(dh) * dh;
    }
    return std::sqrt(soma);
}

// Counts the modules here that find no equivalent module at the same position in the other
// solution. Modules with the same id are interchangeable: positions A, B, C against B, A, D give
// 1, not 3. With a null solution every module counts.
int CSolucaoHorario::DistanciaHamming(const CSolucaoHorario* outra) const {
    int contagem = 0;
    std::vector<const Modulo*> reserva;
    int grupoAnterior = -1;
    const std::vector<Modulo*> vazia;
    const std::vector<Modulo*>& outros = outra ? outra->m_Modulos : vazia;
    for (size_t i = 0; i < m_Modulos.size(); ++i) {
        const Modulo* modulo = m_Modulos[i];
        const int grupo = modulo->GetId();
        if (grupo != grupoAnterior) {
            grupoAnterior = grupo;
            reserva.clear();
            // The group is read from the same index i in the other list, so modules of one id must
            // stand together and start at the same index in both solutions.
            for (size_t k = i; k < outros.size() && outros[k]->GetId() == grupo; ++k)
                reserva.push_back(outros[k]);
        }
        auto it = std::find_if(reserva.begin(), reserva.end(), [modulo](const Modulo* p) {
            return modulo->IsEquivalente(p) && modulo->IsMesmaPosicao(p);
        });
        // A matched partner leaves the pool, so two modules here at one position cannot both match
        // a single one there.
        if (it != reserva.end())
            reserva.erase(it);
        else
            ++contagem;
    }
    return contagem;
}

// An insertion sort of module indices, not of the modules themselves. A tie (dd 0, dh 0) also
// stops the search, so the newcomer goes in front: modules 0 and 1 at one position come out as 1,
// 0.
std::vector<int> CSolucaoHorario::OrdenaModulosPorPosicao() const {
    std::vector<int> ordem;
    ordem.reserve(m_Modulos.size());
    for (size_t i = 0; i < m_Modulos.size(); ++i) {
        const Modulo* modulo = m_Modulos[i];
        auto it = std::find_if(ordem.begin(), ordem.end(), [this, modulo](int k) {
            int dh = 0;
            const int dd = DiferencaPosicao(modulo, m_Modulos[static_cast<size_t>(k)], dh);
            return dd < 0 || (dd == 0 && dh < 1);
        });
        ordem.insert(it, static_cast<int>(i));
    }
    return ordem;
}

// Adds up how many places each module index moves between the two position orders. For a = 2, 0, 1
// and b = 0, 1, 2 the moves are 2, 1 and 1, so the result is 4. A null solution or a different
// number of modules gives -1, which no real sum can be.
int CSolucaoHorario::DistanciaPosicao(const CSolucaoHorario* outra) const {
    if (!outra)
        return -1;
    const std::vector<int> a = OrdenaModulosPorPosicao();
    const std::vector<int> b = outra->OrdenaModulosPorPosicao();
    if (a.size() != b.size())
        return -1;
    int soma = 0;
    for (size_t p = 0; p < a.size(); ++p) {
        // Both orders hold every index from 0 to n - 1 once and have equal length, so the search
        // always finds its entry.
        const auto it = std::find(b.begin(), b.end(), a[p]);
        const int q = static_cast<int>(it - b.begin());
        soma += std::abs(q - static_cast<int>(p));
    }
    return soma;
}
