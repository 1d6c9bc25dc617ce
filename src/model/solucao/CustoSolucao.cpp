/*
 * Counts how far a complete solution breaks each timetable criterion, and turns the counts into a
 * weighted cost. CalculaCustoSolucao walks the criteria in candidate order, skips the ones
 * switched off, gets each count through CustoCriterioSolucao and stores the weighted value at its
 * solution index. Each term either sums over the solution's timetables or modules, or, given a
 * module, asks that module or its composite. The overlap terms lift the module out of the grid for
 * a moment and put it back, so they must not run while something else is reading the same
 * solution.
 */
#include "model/solucao/CustoSolucao.h"

#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"
#include "model/solucao/SolucaoHorario.h"

namespace {

// Null entries fail here too, so the walks that use this test need no check of their own.
bool IsTurmaContada(const TurmaHorario* turma) {
    return turma && turma->GetTurma() && turma->GetNumDiscs() > 0;
}

bool IsProfessorContado(const ProfessorHorario* professor) {
    return professor && professor->GetNumDiscs() > 0;
}

// The module, or the composite that answers for it.
Modulo* Raiz(Modulo* modulo) {
    // Terms that go through here give the same answer for every member of a composite; terms that
    // skip it ask the member itself. The module must not be null.
    return modulo->GetComposto() ? modulo->GetComposto() : modulo;
}

// Steps over null entries and goes on to the end of the list, unlike SomaAteVazio.
template <class F> int SomaTurmas(const CSolucaoHorario* solucao, F fn) {
    int total = 0;
    for (const TurmaHorario* turma : solucao->GetTurmas()) {
        if (IsTurmaContada(turma))
            total += fn(turma);
    }
    return total;
}

template <class F> int SomaProfessores(const CSolucaoHorario* solucao, F fn) {
    int total = 0;
    for (const ProfessorHorario* professor : solucao->GetProfessores()) {
        if (IsProfessorContado(professor))
            total += fn(professor);
    }
    return total;
}

// The walks that stop at the first empty entry of the array.
template <class T, class F> int SomaAteVazio(const std::vector<T*>& lista, bool (*contado)(const T*), F fn) {
    // With the entries A, null, B only A is counted, while SomaTurmas or SomaProfessores would
    // count both. Swapping one walk for the other therefore changes the cost whenever the list has
    // a gap.
    int total = 0;
    for (const T* item : lista) {
        if (!item)
            break;
        if (contado(item))
            total += fn(item);
    }
    return total;
}

// Placed modules of the movable list, then the fixed ones.
template <class F> int SomaColocadosEFixos(const CSolucaoHorario* solucao, F fn) {
    int total = 0;
    // A movable module that is not placed has no position to judge, so it adds nothing here; its
    // time is charged by CustoAulasPorColocar.
    for (Modulo* modulo : solucao->GetModulos()) {
        if (modulo && modulo->IsColocado())
            total += fn(modulo);
    }
    // Fixed modules are taken without asking whether they are placed.
    for (Modulo* modulo : solucao->GetModulosFixos()) {
        if (modulo)
            total += fn(modulo);
    }
    return total;
}

// The limits are whole hours in the parameter record, but the timetable and module measures are
// called with a real.
double Limite(int horas) {
    return static_cast<double>(horas);
}

// Cells of the module's block shared by two or more modules of one
// timetable, each counting its n modules.
template <class H> int SobrepostasBloco(const H* horario, const Modulo* modulo, int dia, int hora) {
    // For a block of three periods starting at hour 2, the cells 2, 3 and 4 are looked at. If they
    // hold 1, 2 and 3 modules, the result is 0 + 2 + 3 = 5.
    int total = 0;
    for (int h = hora; h < hora + modulo->GetDuracao(); ++h) {
        const int n = horario->CountModulosHora(dia, h);
        if (n >= 2)
            total += n;
    }
    return total;
}

// Days and hours are numbered from 1, both ends included. A null timetable counts as 0, which lets
// the callers loop over the solution's lists without a test.
template <class H> int SobrepostasSol(const H* horario) {
    if (!horario)
        return 0;
    int total = 0;
    for (int d = 1; d <= horario->GetNumDias(); ++d) {
        for (int h = 1; h <= horario->GetNumHoras(); ++h) {
            const int n = horario->CountModulosHora(d, h);
            if (n >= 2)
                total += n;
        }
    }
    return total;
}

} // namespace

int CountSobrepostasTurmaSol(const TurmaHorario* turma) {
    return SobrepostasSol(turma);
}

int CountSobrepostasDocenteSol(const ProfessorHorario* professor) {
    return SobrepostasSol(professor);
}

int CustoTurmaFuros(CSolucaoHorario* solucao, Modulo* modulo) {
    // The composite answers for the whole group, so a single member gets the figure of its group.
    if (modulo)
        return Raiz(modulo)->CountFurosTurma();
    // This walk ends at the first null entry, so classes listed after a gap are left out of the
    // count.
    return SomaAteVazio<TurmaHorario>(solucao->GetTurmas(), IsTurmaContada,
                                      [](const TurmaHorario* t) { return t->CountFuros(); });
}

int CustoTurmaAulasSemSala(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return Raiz(modulo)->GetTemposSemSala();
    // The whole form asks each listed module itself and does not go through Raiz.
    return SomaColocadosEFixos(solucao, [](Modulo* m) { return m->GetTemposSemSala(); });
}

// The level runs from 1 to 3, as CustoCriterioSolucao derives it. The count is positive in both
// forms; the sign of the module form is turned later, in CalculaCustoSolucao.
int CustoTurmaHorasEscolha(CSolucaoHorario* solucao, int nivel, Modulo* modulo) {
    if (modulo)
        return Raiz(modulo)->NumHorasEscolhaTurma(nivel);
    return SomaTurmas(solucao, [nivel](const TurmaHorario* t) { return t->CountEscolhaLivre(nivel); });
}

// The limit is passed on even when it is below 1. Switching the criterion off in that case is left
// to CalculaCustoSolucao, so a direct caller has to check the limit first.
int CustoTurmaMaxAulasDia(CSolucaoHorario* solucao, Modulo* modulo) {
    const double limite = Limite(solucao->GetParametros().NumTurmaMaxHorasDia);
    if (modulo)
        return modulo->GetExcessoHorasDiaTurma(limite);
    return SomaTurmas(solucao, [limite](const TurmaHorario* t) { return t->GetExcessoHorasDia(limite); });
}

int CustoTurmaMaxAulasSeguidas(CSolucaoHorario* solucao, Modulo* modulo) {
    const double limite = Limite(solucao->GetParametros().NumTurmaMaxHorasSeguidas);
    if (modulo)
        return modulo->GetExcessoSeguidasTurma(limite);
    return SomaTurmas(solucao, [limite](const TurmaHorario* t) { return t->GetExcessoSeguidas(limite); });
}

int CustoTurmaMinAulasSeguidas(CSolucaoHorario* solucao, Modulo* modulo) {
    const double limite = Limite(solucao->GetParametros().NumTurmaMinHorasSeguidas);
    // The module itself is asked, not its composite, as in the two terms for the maximum.
    if (modulo)
        return modulo->GetDefeitoSeguidasTurma(limite);
    return SomaTurmas(solucao, [limite](const TurmaHorario* t) { return t->GetDefeitoSeguidas(limite); });
}

// The whole form is the sum of the same module measure over placed and fixed modules, so here the
// two forms agree module by module.
int CustoTurmaTemposProib(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return modulo->CountProibidasTurma();
    return SomaColocadosEFixos(solucao, [](Modulo* m) { return m->CountProibidasTurma(); });
}

int CustoTurmaAulasSobrepostas(CSolucaoHorario* solucao, Modulo* modulo) {
    if (!modulo) {
        int total = 0;
        // Every class timetable is walked, also those that IsTurmaContada would leave out.
        for (const TurmaHorario* turma : solucao->GetTurmas())
            total += CountSobrepostasTurmaSol(turma);
        return total;
    }
    // Without a position there is no block to measure, and nothing to take out and put back.
    if (!modulo->IsColocado())
        return 0;
    int total = 0;
    // The module's share is the overlap of its block with it in place minus the overlap without
    // it. On a cell shared with one other module that is 2 - 0 = 2, since a single module left
    // behind no longer counts; with two others it is 3 - 2 = 1. The shares of the modules
    // therefore need not add up to the whole count.
    modulo->ForEachTurma([&](TurmaHorario* turma) {
        int a = SobrepostasBloco(turma, modulo, modulo->GetDia(), modulo->GetHora());
        // The position has to be saved before the module is taken out, because both the second
        // measure and the return to the grid depend on it.
        modulo->GuardaPosicao();
        modulo->DesColoca();
        // The module is out of the grid at this point, so the block is located by the saved day
        // and hour.
        a -= SobrepostasBloco(turma, modulo, modulo->GetDiaGuardado(), modulo->GetHoraGuardada());
        // Putting it back inside the loop matters: the next class must again be measured first
        // with the module in place.
        modulo->RepoePosicao();
        total += a;
    });
    return total;
}

int CustoTurmaAlmoco(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return modulo->GetFaltaAlmocoTurma();
    return SomaTurmas(solucao, [](const TurmaHorario* t) { return t->GetFaltaAlmoco(); });
}

int CustoTurmaDiscOpcao(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return modulo->GetOpcaoMalColocadaDelta();
    // Modules that are not optional subjects add 0 without being asked. The others are judged at
    // their present position, while the one-module form asks for a difference instead.
    return SomaColocadosEFixos(solucao, [](Modulo* m) {
        return m->IsOpcao() ? m->GetOpcaoMalColocada(m->GetDia(), m->GetHora()) : 0;
    });
}

int CustoDocFuros(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return Raiz(modulo)->CountFurosProfessores();
    // Gaps are counted on the teacher's grid, not on the timetable object as for classes. The walk
    // again stops at the first null entry.
    return SomaAteVazio<ProfessorHorario>(
        solucao->GetProfessores(), IsProfessorContado,
        [](const ProfessorHorario* p) { return p->GetGrelha()->CountFuros(); });
}

int CustoDocDiasAulas(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return Raiz(modulo)->CountDiasProfessores();
    // Like the gaps, this count ends at the first null teacher; the remaining teacher sums skip
    // nulls and go on.
    return SomaAteVazio<ProfessorHorario>(solucao->GetProfessores(), IsProfessorContado,
                                          [](const ProfessorHorario* p) { return p->CountDiasComAulas(); });
}

int CustoDocHorasEscolha(CSolucaoHorario* solucao, int nivel, Modulo* modulo) {
    if (modulo)
        return Raiz(modulo)->NumHorasEscolhaProfessores(nivel);
    return SomaProfessores(solucao,
                           [nivel](const ProfessorHorario* p) { return p->CountEscolhaLivre(nivel); });
}

int CustoDocTemposProib(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return modulo->CountProibidasProfessores();
    return SomaColocadosEFixos(solucao, [](Modulo* m) { return m->CountProibidasProfessores(); });
}

// Same scheme as CustoTurmaAulasSobrepostas, with teachers in place of classes.
int CustoDocAulasSobrepostas(CSolucaoHorario* solucao, Modulo* modulo) {
    if (!modulo) {
        int total = 0;
        for (const ProfessorHorario* professor : solucao->GetProfessores())
            total += CountSobrepostasDocenteSol(professor);
        return total;
    }
    if (!modulo->IsColocado())
        return 0;
    int total = 0;
    // A module with several teachers is lifted out and put back once for each of them, and the
    // differences are added up.
    modulo->ForEachProfessor([&](ProfessorHorario* professor) {
        int a = SobrepostasBloco(professor, modulo, modulo->GetDia(), modulo->GetHora());
        modulo->GuardaPosicao();
        modulo->DesColoca();
        a -= SobrepostasBloco(professor, modulo, modulo->GetDiaGuardado(), modulo->GetHoraGuardada());
        modulo->RepoePosicao();
        total += a;
    });
    return total;
}

int CustoDocMaxAulasDia(CSolucaoHorario* solucao, Modulo* modulo) {
    const double limite = Limite(solucao->GetParametros().NumDocMaxHorasDia);
    if (modulo)
        return modulo->GetExcessoHorasDiaProfessores(limite);
    return SomaProfessores(solucao,
                           [limite](const ProfessorHorario* p) { return p->GetExcessoHorasDia(limite); });
}

int CustoDocMaxAulasSeguidas(CSolucaoHorario* solucao, Modulo* modulo) {
    const double limite = Limite(solucao->GetParametros().NumDocMaxHorasSeguidas);
    if (modulo)
        return modulo->GetExcessoSeguidasProfessores(limite);
    return SomaProfessores(solucao,
                           [limite](const ProfessorHorario* p) { return p->GetExcessoSeguidas(limite); });
}

int CustoDocMinAulasSeguidas(CSolucaoHorario* solucao, Modulo* modulo) {
    const double limite = Limite(solucao->GetParametros().NumDocMinHorasSeguidas);
    if (modulo)
        return modulo->GetDefeitoSeguidasProfessores(limite);
    return SomaProfessores(solucao,
                           [limite](const ProfessorHorario* p) { return p->GetDefeitoSeguidas(limite); });
}

int CustoDocAlmoco(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return modulo->GetFaltaAlmocoProfessores();
    return SomaProfessores(solucao, [](const ProfessorHorario* p) { return p->GetFaltaAlmoco(); });
}

int CustoDiscHorasEscolha(CSolucaoHorario* solucao, int nivel, Modulo* modulo) {
    if (modulo)
        return Raiz(modulo)->NumHorasEscolhaDisc(nivel);
    // Subject choices are reached through the class timetables, so they follow the rule for
    // counted classes.
    return SomaTurmas(solucao, [nivel](const TurmaHorario* t) { return t->CountEscolhaLivreDiscs(nivel); });
}

int CustoDiscEspacoAulas(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return modulo->GetViolacoesEspacamentoTotal(modulo->GetDia(), modulo->GetHora(), false);
    // Modules without relations are passed over. The last argument differs between the forms,
    // false for one module and true in the whole sum, so the whole is not simply the one-module
    // answers added together.
    return SomaColocadosEFixos(solucao, [](Modulo* m) {
        return m->HasRelacoes() ? m->GetViolacoesEspacamentoTotal(m->GetDia(), m->GetHora(), true) : 0;
    });
}

int CustoDiscTemposProib(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return modulo->CountProibidasDisc();
    return SomaColocadosEFixos(solucao, [](Modulo* m) { return m->CountProibidasDisc(); });
}

int CustoDiscAulasMesmaDisc(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return modulo->CountMesmaDiscDia(false);
    // Goes through the module lists of each counted class, so a module held in the lists of two
    // classes is added twice. Movable modules are asked whether placed or not, and the flag is
    // true here but false for a single module.
    return SomaTurmas(solucao, [](const TurmaHorario* t) {
        int total = 0;
        for (const auto* lista : {&t->GetModulos(), &t->GetModulosFixos()}) {
            for (const Modulo* m : *lista) {
                if (m)
                    total += m->CountMesmaDiscDia(true);
            }
        }
        return total;
    });
}

// A module is answered by its composite, whatever its own state. The whole form takes just the
// movable modules that are not placed, so fixed ones never add to it.
double CustoAulasPorColocar(CSolucaoHorario* solucao, Modulo* modulo) {
    if (modulo)
        return static_cast<double>(Raiz(modulo)->GetTemposForaDia());
    int total = 0;
    for (const Modulo* m : solucao->GetModulos()) {
        if (m && !m->IsColocado())
            total += m->GetTemposForaDia();
    }
    return static_cast<double>(total);
}

// Gives the bare count: weights, limits and the sign of the choice criteria are applied by
// CalculaCustoSolucao.
double CustoCriterioSolucao(CSolucaoHorario* solucao, int criterio, Modulo* modulo) {
    using C = CriterioCusto;
    switch (criterio) {
    case C::TurmaFuros:
        return CustoTurmaFuros(solucao, modulo);
    case C::TurmaAulasSemSala:
        return CustoTurmaAulasSemSala(solucao, modulo);
    case C::TurmaHoras_1Esc:
    case C::TurmaHoras_2Esc:
    case C::TurmaHoras_3Esc:
        // The level comes from the distance to the first enumerator of the group: TurmaHoras_2Esc
        // is 3 and TurmaHoras_1Esc is 2, so 3 - 2 + 1 = 2.
        return CustoTurmaHorasEscolha(solucao, criterio - C::TurmaHoras_1Esc + 1, modulo);
    case C::TurmaMaxAulasDia:
        return CustoTurmaMaxAulasDia(solucao, modulo);
    case C::TurmaMaxAulasSeguidas:
        return CustoTurmaMaxAulasSeguidas(solucao, modulo);
    case C::TurmaMinAulasSeguidas:
        return CustoTurmaMinAulasSeguidas(solucao, modulo);
    case C::TurmaTemposProib:
        return CustoTurmaTemposProib(solucao, modulo);
    case C::TurmaAulasSobrepostas:
        return CustoTurmaAulasSobrepostas(solucao, modulo);
    case C::TurmaAlmoco:
        return CustoTurmaAlmoco(solucao, modulo);
    case C::DocFuros:
        return CustoDocFuros(solucao, modulo);
    case C::DocDiasAulas:
        return CustoDocDiasAulas(solucao, modulo);
    case C::DocHoras_1Esc:
    case C::DocHoras_2Esc:
    case C::DocHoras_3Esc:
        return CustoDocHorasEscolha(solucao, criterio - C::DocHoras_1Esc + 1, modulo);
    case C::DocTemposProib:
        return CustoDocTemposProib(solucao, modulo);
    case C::DocAulasSobrepostas:
        return CustoDocAulasSobrepostas(solucao, modulo);
    case C::DocMaxAulasDia:
        return CustoDocMaxAulasDia(solucao, modulo);
    case C::DocMaxAulasSeguidas:
        return CustoDocMaxAulasSeguidas(solucao, modulo);
    case C::DocMinAulasSeguidas:
        return CustoDocMinAulasSeguidas(solucao, modulo);
    case C::DocAlmoco:
        return CustoDocAlmoco(solucao, modulo);
    case C::DiscHoras_1Esc:
    case C::DiscHoras_2Esc:
    case C::DiscHoras_3Esc:
        return CustoDiscHorasEscolha(solucao, criterio - C::DiscHoras_1Esc + 1, modulo);
    case C::DiscEspacoAulas:
        return CustoDiscEspacoAulas(solucao, modulo);
    case C::DiscTemposProib:
        return CustoDiscTemposProib(solucao, modulo);
    case C::DiscAulasMesmaDisc:
        return CustoDiscAulasMesmaDisc(solucao, modulo);
    case C::TurmaDiscOpcao:
        return CustoTurmaDiscOpcao(solucao, modulo);
    case C::AulasPorColocar:
        return CustoAulasPorColocar(solucao, modulo);
    default: // the uniform-spread criteria are never counted
        return 0.0;
    }
}

double CalculaCustoSolucao(CSolucaoHorario* solucao, Modulo* modulo,
                           std::array<double, CriterioCusto::NumCriterios>& custos) {
    using C = CriterioCusto;
    // Clearing first matters because switched-off criteria are skipped below, and values from an
    // earlier call would otherwise enter the sum.
    custos.fill(0.0);
    const ParamOptimizacao& param = solucao->GetParametros();
    for (int c = 0; c < C::NumCriterios; ++c) {
        const int indice = C::IndiceSolucao(c);
        // Handled before the weight test, so that the unplaced time is evaluated even with a total
        // weight below 1.
        if (c == C::AulasPorColocar) {
            custos[indice] = CustoAulasPorColocar(solucao, modulo) * (param.GetPesoTotal() / 10.0);
            continue;
        }
        const int peso = C::GetPeso(param, c);
        // HasLimite has to come before GetLimite, whose -1 for criteria without a limit would
        // otherwise disable them all.
        if (C::IsNulo(c) || peso < 1 || (C::HasLimite(c) && C::GetLimite(param, c) < 1))
            continue;
        // Weights are in tenths: a count of 3 with weight 5 gives 3 * 0.5 = 1.5.
        double valor = CustoCriterioSolucao(solucao, c, modulo) * (peso / 10.0);
        // A module that covers a free choice cell lowers the whole count.
        if (modulo && C::IsEscolha(c))
            valor = -valor;
        custos[indice] = valor;
    }
    double total = 0.0;
    // Summing the finished array, not the values as they are found, fixes the order of the
    // additions. With reals another order could change the last digits of the total.
    for (double valor : custos)
        total += valor;
    return total;
}
