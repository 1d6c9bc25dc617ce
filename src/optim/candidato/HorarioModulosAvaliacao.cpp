// Evaluation of a candidate: weighted cost over the 32 criteria, the test of
// the hard criteria for one block, the secondary value and distances.
#include "model/solucao/Modulo.h"
#include "model/solucao/ParamOptimizacao.h"
#include "optim/candidato/CustoCandidato.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/VerificacaoCusto.h"

#include <cstdlib>
#include <stdexcept>

// Turns a candidate's timetable into numbers: a weighted cost for the whole candidate or for one
// module, a yes or no for one block against the hard criteria, a secondary value and distances.
// The cost paths fill a Valores array, one slot per criterion, and Pondera reduces it to one
// integer. The two trial evaluations place or take out a module around a count, and share the
// members m_FicaForaAposContar and m_FicouFora with that count through ContaDeixandoFora; both end
// with the module off the grid. IsColocavel changes no placement and can reuse what the caller
// keeps between hours of one day.
int CHorarioModulos::CalculaCusto(std::vector<int>& valores, int indice) {
    Valores v{};
    const int custo = CalculaCusto(v, indice);
    valores.assign(v.begin(), v.end());
    return custo;
}

// A negative index counts the whole candidate; an index in range counts what that one module
// contributes. The two cases raise different counters, so the statistics tell full evaluations
// from incremental ones.
int CHorarioModulos::CalculaCusto(Valores& valores, int indice) {
    valores.fill(0);
    if (indice < 0)
        ++m_NumAvaliacoesCompletas;
    else
        ++m_NumAvaliacoesIncrementais;
    using Termo = int (*)(CHorarioModulos&, int);
    using TermoNivel = int (*)(CHorarioModulos&, int, int);
    // The criteria in the candidate's order; the choice levels take their level.
    struct Entrada {
        // At most one of the two pointers is set. An entry with both null is passed over, and its
        // value stays 0.
        Termo termo;
        TermoNivel nivel;
        // The choice level handed to nivel; entries that use termo leave it at 0.
        int n;
    };
    // The row number is the criterion's number: the same i picks the weight in GetPeso and the
    // slot in valores. Moving a row would therefore charge its count to another criterion's
    // weight. Criterion 31 has no row and is filled apart.
    static const Entrada termos[31] = {
        {CustoTurmaFuros, nullptr, 0},
        {CustoTurmaAulasSemSala, nullptr, 0},
        {nullptr, CustoTurmaHorasEscolha, 1},
        {nullptr, CustoTurmaHorasEscolha, 2},
        {nullptr, CustoTurmaHorasEscolha, 3},
        {CustoTurmaMaxAulasDia, nullptr, 0},
        {CustoTurmaMaxAulasSeguidas, nullptr, 0},
        {CustoTurmaMinAulasSeguidas, nullptr, 0},
        {CustoTurmaTemposProib, nullptr, 0},
        {CustoTurmaAulasSobrepostas, nullptr, 0},
        {nullptr, nullptr, 0}, // uniform distribution: never counted
        {CustoTurmaAlmoco, nullptr, 0},
        {CustoDocFuros, nullptr, 0},
        {CustoDocDiasAulas, nullptr, 0},
        {nullptr, CustoDocHorasEscolha, 1},
        {nullptr, CustoDocHorasEscolha, 2},
        {nullptr, CustoDocHorasEscolha, 3},
        {CustoDocTemposProib, nullptr, 0},
        {CustoDocAulasSobrepostas, nullptr, 0},
        {CustoDocMaxAulasDia, nullptr, 0},
        {CustoDocMaxAulasSeguidas, nullptr, 0},
        {CustoDocMinAulasSeguidas, nullptr, 0},
        {nullptr, nullptr, 0}, // uniform distribution: never counted
        {CustoDocAlmoco, nullptr, 0},
        {nullptr, CustoDiscHorasEscolha, 1},
        {nullptr, CustoDiscHorasEscolha, 2},
        {nullptr, CustoDiscHorasEscolha, 3},
        {CustoDiscEspacoAulas, nullptr, 0},
        {CustoDiscTemposProib, nullptr, 0},
        {CustoDiscAulasMesmaDisc, nullptr, 0},
        {CustoTurmaDiscOpcao, nullptr, 0},
    };
    // The module path fills its values without walking the table, so a change to a criterion has
    // to be made both in its table function and in what CustosModulo counts, or the two totals
    // drift apart.
    if (indice >= 0 && indice < GetNumPosicoes()) {
        // One module: every term from one removal of the module.
        CustosModulo(*this, indice, valores);
        valores[31] = CustoAulasPorColocar(*this, indice);
        const int custo = Pondera(valores);
        if (CVerificacaoCusto::IsActiva() && IsColocado(indice))
            CVerificacaoCusto::Verifica(*this, indice, valores);
        return custo;
    }
    for (int i = 0; i < 31; ++i) {
        const Entrada& e = termos[i];
        // A criterion of weight below 1 is not counted at all. Its value stays at the 0 set by
        // fill, so a 0 in valores can mean either no violation or a criterion that is switched
        // off.
        if (GetPeso(i) < 1 || (!e.termo && !e.nivel))
            continue;
        if (e.termo) {
            valores[static_cast<size_t>(i)] = e.termo(*this, indice);
        } else {
            // Covering a free choice cell lowers the whole count.
            const int v = e.nivel(*this, e.n, indice);
            // The sign turns for a single module: if it covers 2 free choice cells the value is
            // -2, and with a weight of 5 it adds -10 to the cost.
            valores[static_cast<size_t>(i)] = indice >= 0 ? -v : v;
        }
    }
    // Lessons still to be placed are counted whatever the weight, unlike the criteria in the loop;
    // Pondera then applies the weight.
    valores[31] = CustoAulasPorColocar(*this, indice);
    const int custo = Pondera(valores);
    if (indice >= 0 && CVerificacaoCusto::IsActiva() && IsColocado(indice))
        CVerificacaoCusto::Verifica(*this, indice, valores);
    return custo;
}

// Weights of 10 and 3 with values 2 and -1 give 20 - 3 = 17. A result can be negative, so callers
// cannot read a negative cost as an error.
int CHorarioModulos::Pondera(const Valores& valores) const {
    // Each criterion's value times its weight (GetPeso: -1 without the population's weights).
    int custo = 0;
    if (m_pPesos) {
        for (int i = 0; i < NumCriterios; ++i)
            custo += m_pPesos[i] * valores[static_cast<size_t>(i)];
    } else {
        // Without weights each value counts as if its weight were -1: values 2 and 1 give -3.
        for (int i = 0; i < NumCriterios; ++i)
            custo -= valores[static_cast<size_t>(i)];
    }
    return custo;
}

// Short cut for a module that is off the grid: it occupies no cell, so the last criterion is the
// one left to count and no term has to run. A placed module or an index out of range goes through
// the full CalculaCusto.
int CHorarioModulos::CalculaCustoFora(Valores& valores, int i) {
    if (i < 0 || i >= m_NumModulos || IsColocado(i))
        return CalculaCusto(valores, i);
    // This path does not reach CalculaCusto, so it raises the incremental counter itself.
    ++m_NumAvaliacoesIncrementais;
    valores.fill(0);
    valores[NumCriterios - 1] = GetPosicao(i)->GetTemposPorColocar();
    const int custo = GetPeso(NumCriterios - 1) * valores[NumCriterios - 1];
    if (CVerificacaoCusto::IsActiva()) {
        Valores contado;
        const int c = CalculaCusto(contado, i);
        // The check's own CalculaCusto raised the counter a second time. Taking that back keeps
        // the statistics equal with and without the check.
        --m_NumAvaliacoesIncrementais;
        if (c != custo || contado != valores)
            CVerificacaoCusto::Diferenca("custo fora da grelha", i, -1, c, custo);
    }
    return custo;
}

// Runs the count of module i and lets it leave the module out of the cells when it ends, which
// spares putting it back just to remove it again. The caller must look at m_FicouFora right after
// and finish the removal in the way that matches.
int CHorarioModulos::ContaDeixandoFora(Valores& valores, int i) {
    // The debug check copies the candidate in the middle of the count: it needs the module back.
    m_FicaForaAposContar = CVerificacaoCusto::IsActiva() ? -1 : i;
    // Cleared before the count, so that a true value afterwards can come from this count alone.
    m_FicouFora = false;
    const int custo = CalculaCusto(valores, i);
    // The request holds for one count. Left set, it would let a later evaluation drop the module
    // from the grid.
    m_FicaForaAposContar = -1;
    return custo;
}

// Cost of module i at the given day and hour, found by really placing it, counting and taking it
// out again. The module ends off the grid on both branches; an earlier position is not restored.
int CHorarioModulos::CalculaCustoEm(Valores& valores, int dia, int hora, int i) {
    Coloca(dia, hora, i);
    const int custo = ContaDeixandoFora(valores, i);
    if (m_FicouFora) {
        // Without rooms: nothing of it is left in the room counters.
        m_FicouFora = false;
        // Day and hour 0 are the position of a module off the grid. Its cells are already free
        // here, so calling DesColoca would take it out twice.
        PoePosicao(i, 0, 0);
    } else {
        DesColoca(i);
    }
    return custo;
}

// Returns what module i contributes where it stands and removes it in the same go. A caller that
// only wants the cost must place the module again afterwards.
int CHorarioModulos::CalculaCustoRetira(Valores& valores, int i) {
    const int custo = ContaDeixandoFora(valores, i);
    if (m_FicouFora) {
        // Out of the cells and the lesson counters already: only its rooms still count.
        m_FicouFora = false;
        // The rooms are discounted before the position is cleared. A negative slot means there is
        // no room count to take back.
        if (const int s = SlotContado(i); s >= 0)
            ContaSalas(i, s, -1);
        PoePosicao(i, 0, 0);
    } else {
        DesColoca(i);
    }
    return custo;
}

std::uint64_t CHorarioModulos::GetHorasTurmasOcupadas(int i, int dia) const {
    return HorasOcupadas(i, dia, false);
}

std::uint64_t CHorarioModulos::GetHorasDocentesOcupados(int i, int dia) const {
    return HorasOcupadas(i, dia, true);
}

// Joins the busy hours of all classes, or all teachers, of module i on one day with a bitwise or:
// masks 0110 and 1100 give 1110. An hour is thus set as soon as one of them is busy.
std::uint64_t CHorarioModulos::HorasOcupadas(int i, int dia, bool docentes) const {
    const ParamOptimizacao* param = GetParam();
    const auto peso =
        docentes ? ParamOptimizacao::PesoDocAulasSobrepostas : ParamOptimizacao::PesoTurmaAulasSobrepostas;
    // A result of 0 is also the answer when there are no masks, the day is out of range or
    // overlaps are not a hard criterion. It means that nothing here forbids an hour, not that
    // everyone is free.
    if (!m_Mascaras || !param || dia < 1 || dia > m_Dias ||
        param->GetPeso(peso) < ParamOptimizacao::PesoObrigatorio)
        return 0;
    const CPosicaoModulo* p = GetPosicao(i);
    const int n = docentes ? p->GetNumIndicesProfessor() : p->GetNumIdsTurma();
    const int limite = docentes ? m_NumProfessores : m_NumTurmas;
    std::uint64_t horas = 0;
    for (int j = 0; j < n; ++j) {
        const int t = docentes ? p->GetIndiceProfessor(j) : p->GetIdTurma(j);
        // The number indexes per-class or per-teacher data, so one outside the known range is
        // passed over.
        if (t >= 0 && t < limite)
            horas |= docentes ? GetAulasProfessorDia(t, dia) : GetAulasTurmaDia(t, dia);
    }
    return horas;
}

// When this returns false the two pointers may not have been set, so they must not be read.
bool CHorarioModulos::HorasPontosDia(int i, int dia, const std::uint8_t*& inicio, const std::uint8_t*& fim) const {
    return m_pListas && i >= 0 && i < GetNumPosicoes() && m_pListas->GetHorasPontosDia(i, dia, inicio, fim);
}

// Hands out a reference to the module's own list, not a copy. The index must be that of an
// existing position.
const std::vector<QPoint>& CHorarioModulos::PontosDoModulo(int i) const {
    return GetPosicao(i)->GetModulo()->GetPontos();
}

// True when the block breaks no criterion that is hard. livre means the caller already knows that
// the classes and teachers are free there, so the overlap tests are skipped. leitura keeps answers
// for one module on one day: it can be shared between hours, but must start afresh when the day,
// the module or the timetable changes.
bool CHorarioModulos::IsColocavel(int dia, int hora, int i, bool livre, LeituraDia* leitura) {
    ++m_NumTestesColocacao;
    const CPosicaoModulo* p = GetPosicao(i);
    const ParamOptimizacao* param = GetParam();
    // A criterion is hard from PesoObrigatorio upwards; below that it only costs and does not
    // refuse a block. The lambda reads param unchecked, so it may be called only where param is
    // known to exist.
    const auto duro = [param](int peso) { return param->GetPeso(peso) >= ParamOptimizacao::PesoObrigatorio; };
    using P = ParamOptimizacao;
    // Every test reads the candidate only, so their order does not change the answer: the cheap
    // ones that refuse most blocks of a full timetable (a class or teacher already busy) go first.
    if (param && !livre) {
        if (duro(P::PesoTurmaAulasSobrepostas) && SobrepostaTurmaEm(*this, dia, hora, p->GetDuracao(), i))
            return false;
        if (duro(P::PesoDocAulasSobrepostas) && SobrepostaDocenteEm(*this, dia, hora, i))
            return false;
    }
    // The population read each module's answer for the term's start hours.
    const int naoLectivo =
        m_pPop && m_pPop->GetSolucao() == m_pSolucao ? m_pPop->IsInicioNaoLectivo(i, hora) : -1;
    // A negative answer means the population cannot tell, and the module itself is then asked. An
    // answer of 0 is final and spares that call.
    if (naoLectivo > 0 || (naoLectivo < 0 && p->GetModulo()->NumHorasNaoLectivas(hora) > 0))
        return false;
    // Without parameters no criterion can be hard, so only the non-teaching hours above can refuse
    // the block.
    if (!param)
        return true;
    // A free block adds its whole length to the day's count of each class (teacher) when their overlap
    // is hard (the free read covered them): the excess is then the same at every free hour of the day.
    const auto excessoDia = [&](int* guardado, int sobreposta,
                                int (*conta)(const CHorarioModulos&, int, int, int)) {
        // The kept excess holds only for a free block with a hard overlap criterion. With a limit
        // of 6, a class that has 5 lessons and a block of 2 exceeds by 1 at every free hour, so a
        // single count serves the day. A negative stored value means not counted yet.
        if (!leitura || !livre || !duro(sobreposta))
            return conta(*this, dia, hora, i);
        if (*guardado < 0)
            *guardado = conta(*this, dia, hora, i);
        return *guardado;
    };
    if (duro(P::PesoTurmaMaxAulasDia) && param->NumTurmaMaxHorasDia > 0 &&
        excessoDia(leitura ? &leitura->excessoTurmas : nullptr, P::PesoTurmaAulasSobrepostas,
                   ExcessoHorasDiaTurmaEm) > 0)
        return false;
    // With the day read, a block inside the week is answered from the kept reads where they tell.
    const int duracao = p->GetDuracao();
    // The last condition keeps both shifts below within 64 bits.
    const bool naSemana = leitura && dia >= 1 && dia <= m_Dias && hora >= 1 && hora + duracao - 1 <= m_Horas &&
                          hora + duracao <= 63;
    // Sets one bit per hour of the block: hour 3 with duration 2 gives 32 - 8 = 24, which is bits
    // 3 and 4.
    const std::uint64_t bloco =
        naSemana ? (std::uint64_t{1} << (hora + duracao)) - (std::uint64_t{1} << hora) : 0;
    const auto proibida = [&](SEntidadesDia* lidas, bool (*testa)(const CHorarioModulos&, int, int, int),
                              bool (*testaNoDia)(const CHorarioModulos&, int, int, int, SEntidadesDia&)) {
        if (!leitura)
            return testa(*this, dia, hora, i);
        // A negative r means the kept reads do not settle this block, so the full test runs, with
        // the reads passed along.
        if (const int r = naSemana ? lidas->ProibidaNoBloco(bloco) : -1; r >= 0)
            return r > 0;
        return testaNoDia(*this, dia, hora, i, *lidas);
    };
    const auto seguidas = [&](SEntidadesDia* lidas, int (*testa)(const CHorarioModulos&, int, int, int),
                              int (*testaNoDia)(const CHorarioModulos&, int, int, int, SEntidadesDia&)) {
        if (!leitura)
            return testa(*this, dia, hora, i);
        // If the kept reads already show that a run of this length cannot go over the limit, the
        // excess is 0 without looking at the hour.
        if (naSemana && lidas->SemExcessoSeguidas(duracao))
            return 0;
        return testaNoDia(*this, dia, hora, i, *lidas);
    };
    // The lunch tests find nothing for a block that does not reach the lunch hours.
    const bool almoco = hora + duracao - 1 >= m_InicioAlmoco && hora <= m_FimAlmoco;
    // These stay null without leitura; the lambdas above test leitura before they touch them.
    SEntidadesDia* turmas = leitura ? &leitura->turmas : nullptr;
    SEntidadesDia* docentes = leitura ? &leitura->docentes : nullptr;
    if (duro(P::PesoTurmaTemposProib) && proibida(turmas, ProibidaTurmaEm, ProibidaTurmaEm))
        return false;
    if (duro(P::PesoTurmaMaxAulasSeguidas) && param->NumTurmaMaxHorasSeguidas > 0 &&
        seguidas(turmas, ExcessoSeguidasTurmaEm, ExcessoSeguidasTurmaEm) > 0)
        return false;
    if (duro(P::PesoTurmaAlmoco) && almoco && FaltaAlmocoTurmaEm(*this, dia, hora, i) > 0)
        return false;
    if (duro(P::PesoDocMaxAulasDia) && param->NumDocMaxHorasDia > 0 &&
        excessoDia(leitura ? &leitura->excessoDocentes : nullptr, P::PesoDocAulasSobrepostas,
                   ExcessoHorasDiaDocenteEm) > 0)
        return false;
    if (duro(P::PesoDocTemposProib) && proibida(docentes, ProibidaDocenteEm, ProibidaDocenteEm))
        return false;
    if (duro(P::PesoDocMaxAulasSeguidas) && param->NumDocMaxHorasSeguidas > 0 &&
        seguidas(docentes, ExcessoSeguidasDocenteEm, ExcessoSeguidasDocenteEm) != 0)
        return false;
    if (duro(P::PesoDocAlmoco) && almoco && FaltaAlmocoDocenteEm(*this, dia, hora, i) > 0)
        return false;
    if (duro(P::PesoDiscTemposProib) && IsDiscProibida(dia, hora, i))
        return false;
    if (duro(P::PesoDiscAulasMesmaDisc)) {
        // The answer depends on the day and not on the hour, so it is looked up once: -1 is not
        // known yet, 0 is no and 1 is yes.
        if (leitura && leitura->mesmaDisciplina < 0)
            leitura->mesmaDisciplina = HasMesmaDisciplinaDia(dia, i) ? 1 : 0;
        if (leitura ? leitura->mesmaDisciplina > 0 : HasMesmaDisciplinaDia(dia, i))
            return false;
    }
    if (!duro(P::PesoDiscEspacoAulas))
        return true;
    // Both spacing measures must be free of excess; the second is not computed when the first
    // already refuses.
    return EspacamentoEm(*this, i, dia, hora) <= 0 && AproximacaoEm(*this, i, dia, hora) <= 0;
}

// Sums group times (slot + 1) squared: group 3 in slot 4 gives 3 * 25 = 75. Each module's term is
// independent of the others, so a caller can update the total by the difference of the terms of
// the modules it moved. An index out of range gives the total over all modules.
std::int64_t CHorarioModulos::CalculaCustoSecundario(int i) const {
    // The population lists each module's group (a read of the module itself is a cache miss).
    const CHorarioModulosPop* pop = m_pPop && m_pPop->GetSolucao() == m_pSolucao ? m_pPop : nullptr;
    const auto termo = [this, pop](int m) -> std::int64_t {
        const CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(m)].get();
        // The -1 of an unplaced module becomes 0 after the + 1 below, so its term vanishes.
        const int s = p->IsColocado() ? GetSlot(p->GetDia(), p->GetHora()) : -1;
        const double celula = static_cast<double>(s + 1);
        const int lido = pop ? pop->GetGrupo(m) : -1;
        // A negative group from the population means it has none listed, and the position is asked
        // instead.
        const int grupo = lido >= 0 ? lido : p->GetGrupo();
        return static_cast<std::int64_t>(static_cast<double>(grupo) * celula * celula);
    };
    if (i >= 0 && i < m_NumModulos)
        return termo(i);
    std::int64_t total = 0;
    for (int m = 0; m < m_NumModulos; ++m)
        total += termo(m);
    return total;
}

// Adds the number of classes of each placed module, without its length: a module of 2 classes and
// 3 hours adds 2.
int CHorarioModulos::GetTempoColocado() const {
    int total = 0;
    for (const auto& p : m_Posicoes) {
        if (p->IsColocado())
            total += p->GetNumTurmas();
    }
    return total;
}

// Here the length counts too: the same module of 2 classes and 3 hours adds 6.
int CHorarioModulos::GetTempoColocadoPonderado() const {
    int total = 0;
    for (const auto& p : m_Posicoes) {
        if (p->IsColocado())
            total += p->GetNumTurmas() * p->GetDuracao();
    }
    return total;
}

// Counts the modules of this candidate that find no partner in other with the same subject, day
// and hour. It relies on modules of one group being adjacent and on the group starting at the same
// index in both candidates.
int CHorarioModulos::Distancia(const CHorarioModulos& other) const {
    if (m_NumModulos == 0)
        return 0;
    std::vector<int> candidatos;
    int grupoAnterior = 0;
    bool primeiro = true;
    int naoEmparelhados = 0;
    for (int m = 0; m < m_NumModulos; ++m) {
        const CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(m)].get();
        // A new group begins, so the possible partners are collected again from index m on.
        // primeiro covers a first group whose number happens to be 0.
        if (primeiro || p->GetGrupo() != grupoAnterior) {
            primeiro = false;
            grupoAnterior = p->GetGrupo();
            candidatos.clear();
            for (int j = m; j < other.m_NumModulos && other.GetPosicao(j)->GetGrupo() == p->GetGrupo(); ++j)
                candidatos.push_back(j);
        }
        bool emparelhado = false;
        for (size_t k = 0; k < candidatos.size(); ++k) {
            const CPosicaoModulo* q = other.GetPosicao(candidatos[k]);
            if (p->IsMesmaDisciplina(q) && q->GetDia() == p->GetDia() && q->GetHora() == p->GetHora()) {
                // A partner is used up once matched. With two equal blocks here and only one such
                // block in other, the first pairs and the second counts as a difference.
                candidatos.erase(candidatos.begin() + static_cast<std::ptrdiff_t>(k));
                emparelhado = true;
                break;
            }
        }
        naoEmparelhados += emparelhado ? 0 : 1;
    }
    return naoEmparelhados;
}

namespace {

// Both ends are included and cut to the grid, so a range from -2 to 1 looks at cells 0 and 1, and
// a reversed range gives 0.
int NaoMarcadas(const CHorarioModulos& c, int de, int ate) {
    int n = 0;
    for (int k = std::max(de, 0); k <= std::min(ate, c.GetNumCelulas() - 1); ++k)
        n += c.IsSlotMarcado(k) ? 0 : 1;
    return n;
}

} // namespace

// Days apart times the marked hours, plus the marked cells between the end of the earlier block
// and the start of the later one. On one day with all cells marked, a block of 2 at slot 2 and
// another at slot 6 give 6 - 2 - 2 + 1 = 3, and one at slot 4, directly after it, gives 1. The
// result is -1 if either module is off the grid.
int CHorarioModulos::GetDistancia(int i, int j) const {
    const CPosicaoModulo* a = GetPosicao(i);
    const CPosicaoModulo* b = GetPosicao(j);
    if (!a->IsColocado() || !b->IsColocado())
        return -1;
    const int f = m_pPop ? m_pPop->GetNumHorasMarcadas() : 0;
    const int dist = std::abs(a->GetDia() - b->GetDia()) * f;
    int si = GetSlot(a->GetDia(), a->GetHora());
    int sj = GetSlot(b->GetDia(), b->GetHora());
    int di = a->GetDuracao();
    // The formula needs the earlier block's start and length, so the duration changes along with
    // the slots.
    if (sj < si) {
        std::swap(si, sj);
        di = b->GetDuracao();
    }
    const int g = sj - si - di + 1 - NaoMarcadas(*this, si + di - 1, sj);
    // Overlapping blocks can make g negative: slot 2 with length 3 against slot 3 gives -1. Only
    // the day part is then returned.
    return g >= 0 ? dist + g : dist;
}

// The same measure as GetDistancia, but against a block of n cells that need not be on the grid.
// Day or hour 0 stands for no position and gives -1.
int CHorarioModulos::GetDistanciaBloco(int i, int dia, int hora, int n) const {
    const CPosicaoModulo* a = GetPosicao(i);
    if (!a->IsColocado() || dia == 0 || hora == 0)
        return -1;
    const int f = m_pPop ? m_pPop->GetNumHorasMarcadas() : 0;
    const int dist = std::abs(a->GetDia() - dia) * f;
    const int si = GetSlot(a->GetDia(), a->GetHora());
    const int e = GetSlot(dia, hora);
    int g;
    // The length subtracted is that of whichever block comes first: n when the free block leads,
    // otherwise the module's duration. With e = 1, n = 2 and si = 5 the gap is 3.
    if (e < si)
        g = si - e - n + 1 - NaoMarcadas(*this, e + n - 1, si);
    else
        g = e - si - a->GetDuracao() + 1 - NaoMarcadas(*this, si + a->GetDuracao() - 1, e);
    return g >= 0 ? dist + g : dist;
}
