/*
 * Ties each cost criterion to its name, its weight position and, where it has one, its limit in
 * the parameter record, and converts between the candidate order of the enumerators and the order
 * of a solution's cost vector. The table is indexed by the criterion itself, so its rows must stay
 * in enumerator order. The functions keep no state and read the weights and limits from the record
 * they are given at each call.
 */
#include "model/solucao/CriterioCusto.h"

namespace {

using P = ParamOptimizacao;

struct Definicao {
    const char* nome;
    int peso;
};

// In candidate order.
constexpr Definicao kCriterios[CriterioCusto::NumCriterios] = {
    {"TurmaFuros", P::PesoTurmaFuros},
    {"TurmaAulasSemSala", P::PesoTurmaAulasSemSala},
    {"TurmaHoras_1Esc", P::PesoTurmaHoras_1Esc},
    {"TurmaHoras_2Esc", P::PesoTurmaHoras_2Esc},
    {"TurmaHoras_3Esc", P::PesoTurmaHoras_3Esc},
    {"TurmaMaxAulasDia", P::PesoTurmaMaxAulasDia},
    {"TurmaMaxAulasSeguidas", P::PesoTurmaMaxAulasSeguidas},
    {"TurmaMinAulasSeguidas", P::PesoTurmaMinAulasSeguidas},
    {"TurmaTemposProib", P::PesoTurmaTemposProib},
    {"TurmaAulasSobrepostas", P::PesoTurmaAulasSobrepostas},
    {"TurmaDistriUniforme", P::PesoTurmaDistriUniforme},
    {"TurmaAlmoco", P::PesoTurmaAlmoco},
    {"DocFuros", P::PesoDocFuros},
    {"DocDiasAulas", P::PesoDocDiasAulas},
    {"DocHoras_1Esc", P::PesoDocHoras_1Esc},
    {"DocHoras_2Esc", P::PesoDocHoras_2Esc},
    {"DocHoras_3Esc", P::PesoDocHoras_3Esc},
    {"DocTemposProib", P::PesoDocTemposProib},
    {"DocAulasSobrepostas", P::PesoDocAulasSobrepostas},
    {"DocMaxAulasDia", P::PesoDocMaxAulasDia},
    {"DocMaxAulasSeguidas", P::PesoDocMaxAulasSeguidas},
    {"DocMinAulasSeguidas", P::PesoDocMinAulasSeguidas},
    {"DocDistriUniforme", P::PesoDocDistriUniforme},
    {"DocAlmoco", P::PesoDocAlmoco},
    {"DiscHoras_1Esc", P::PesoDiscHoras_1Esc},
    {"DiscHoras_2Esc", P::PesoDiscHoras_2Esc},
    {"DiscHoras_3Esc", P::PesoDiscHoras_3Esc},
    {"DiscEspacoAulas", P::PesoDiscEspacoAulas},
    {"DiscTemposProib", P::PesoDiscTemposProib},
    {"DiscAulasMesmaDisc", P::PesoDiscAulasMesmaDisc},
    {"TurmaDiscOpcao", P::PesoTurmaDiscOpcao},
    {"AulasPorColocar", P::PesoTotal},
};

// Guards each access to kCriterios, so an index outside the table yields the caller's neutral
// answer: an empty name, position -1 or weight 0.
bool Valido(int criterio) {
    return criterio >= 0 && criterio < CriterioCusto::NumCriterios;
}

} // namespace

// The optional-subject criterion, 30 here, takes place 11, and the criteria from 11 to 29 move up
// by one to make room: TurmaAlmoco goes from 11 to 12, DiscAulasMesmaDisc from 29 to 30. Values
// below 11 and AulasPorColocar (31) keep their place.
int CriterioCusto::IndiceSolucao(int criterio) {
    if (criterio == TurmaDiscOpcao)
        return 11;
    if (criterio >= TurmaAlmoco && criterio <= DiscAulasMesmaDisc)
        return criterio + 1;
    return criterio;
}

// Exact inverse of IndiceSolucao: 11 gives 30, 12 gives 11, 30 gives 29. Change the two together,
// or costs will be read under the wrong criterion.
int CriterioCusto::IndiceCandidato(int indiceSolucao) {
    if (indiceSolucao == 11)
        return TurmaDiscOpcao;
    if (indiceSolucao >= 12 && indiceSolucao <= 30)
        return indiceSolucao - 1;
    return indiceSolucao;
}

const char* CriterioCusto::GetNome(int criterio) {
    return Valido(criterio) ? kCriterios[criterio].nome : "";
}

int CriterioCusto::GetPosicaoPeso(int criterio) {
    return Valido(criterio) ? kCriterios[criterio].peso : -1;
}

int CriterioCusto::GetPeso(const ParamOptimizacao& param, int criterio) {
    return Valido(criterio) ? param.GetPeso(kCriterios[criterio].peso) : 0;
}

bool CriterioCusto::HasLimite(int criterio) {
    switch (criterio) {
    case TurmaMaxAulasDia:
    case TurmaMaxAulasSeguidas:
    case TurmaMinAulasSeguidas:
    case DocMaxAulasDia:
    case DocMaxAulasSeguidas:
    case DocMinAulasSeguidas:
        return true;
    default:
        return false;
    }
}

int CriterioCusto::GetLimite(const ParamOptimizacao& param, int criterio) {
    switch (criterio) {
    case TurmaMaxAulasDia:
        return param.NumTurmaMaxHorasDia;
    case TurmaMaxAulasSeguidas:
        return param.NumTurmaMaxHorasSeguidas;
    case TurmaMinAulasSeguidas:
        return param.NumTurmaMinHorasSeguidas;
    case DocMaxAulasDia:
        return param.NumDocMaxHorasDia;
    case DocMaxAulasSeguidas:
        return param.NumDocMaxHorasSeguidas;
    case DocMinAulasSeguidas:
        return param.NumDocMinHorasSeguidas;
    default:
        return -1;
    }
}

int CriterioCusto::GetPesoCandidato(const ParamOptimizacao& param, int criterio) {
    // HasLimite must be asked first: GetLimite answers -1 for a criterion without a limit, and the
    // comparison alone would switch all of those off.
    if (HasLimite(criterio) && GetLimite(param, criterio) < 1)
        return 0;
    return GetPeso(param, criterio);
}

// Relies on the three levels of each group being consecutive enumerators.
bool CriterioCusto::IsEscolha(int criterio) {
    return (criterio >= TurmaHoras_1Esc && criterio <= TurmaHoras_3Esc) ||
           (criterio >= DocHoras_1Esc && criterio <= DocHoras_3Esc) ||
           (criterio >= DiscHoras_1Esc && criterio <= DiscHoras_3Esc);
}
