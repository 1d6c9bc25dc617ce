// Greedy placement, placement by exchanges, the sampling walk and the
// search statistics of the neighbourhood code.
#include "optim/candidato/HorarioModulosUtil.h"

#include "model/solucao/Modulo.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>

namespace {

// Places the modules still off the grid, either greedily or by exchanges, runs the walk that
// samples starting solutions, and keeps the statistics of the neighbours met. Neighbours are first
// queued by AddVizinho and then merged into two open-addressing hash tables, one by cost and hash
// and one by cost alone. Readers merge the queue before they look, and the sorted view is rebuilt
// only when something was added since. The placement code changes the candidate directly and uses
// marks in its undo list to keep or take back each trial.
void Escreve(QIODevice* f, const QString& texto) {
    if (f)
        f->write(texto.toUtf8());
}

// Each block reaches the file whole, so that a run cut short leaves its blocks.
void Despeja(QIODevice* f) {
    if (auto* ficheiro = qobject_cast<QFileDevice*>(f))
        ficheiro->flush();
}

} // namespace

// ---- Statistics.

void CHorarioModulosUtil::ContaMovimento(int m) {
    if (m >= 0 && m < static_cast<int>(m_MoveCount.size()))
        ++m_MoveCount[static_cast<size_t>(m)];
    // The total rises even for a module number outside the table.
    ++m_TotalMoves;
}

// The day and hour passed in matter only for a module off the grid; for a placed one its real
// position replaces them.
void CHorarioModulosUtil::RegistaPosicao(const CHorarioModulos& cand, int m, int dia, int hora) {
    if (cand.IsColocado(m)) {
        dia = cand.GetDia(m);
        hora = cand.GetPrimeiraHora(m);
    }
    if (dia < 1 || dia > m_Dias)
        return;
    const bool movel = m >= 0 && m < static_cast<int>(m_FreqDias.size());
    // The table is flat with m_Dias + 1 entries per module, so days can index from 1: with 5 days,
    // module 2 on day 3 is at 2 * 6 + 3 = 15. A negative entry leaves the day count of that module
    // untouched.
    const int k = movel ? m_IndiceDia[static_cast<size_t>(m) * (static_cast<size_t>(m_Dias) + 1) +
                                      static_cast<size_t>(dia)]
                        : -1;
    if (k >= 0) {
        std::vector<int>& linha = m_FreqDias[static_cast<size_t>(m)];
        if (k + 1 < static_cast<int>(linha.size())) {
            // Slot 0 of the row holds the module's total and slot k + 1 its count for the day with
            // index k, so both must rise together.
            ++linha[0];
            ++linha[static_cast<size_t>(k) + 1];
        }
    }
    // The cell count does not depend on the module having a row of its own. An hour beyond the
    // day's cells is dropped.
    std::vector<int>& celulas = m_FreqCelulas[static_cast<size_t>(dia) - 1];
    if (hora >= 1 && hora <= static_cast<int>(celulas.size()))
        ++celulas[static_cast<size_t>(hora) - 1];
}

// Days and hours count from 1 while the vectors start at 0; a position outside the grid reads as
// 0.
int CHorarioModulosUtil::GetFreqCount(int dia, int hora) const {
    if (dia < 1 || dia > m_Dias)
        return 0;
    const std::vector<int>& celulas = m_FreqCelulas[static_cast<size_t>(dia) - 1];
    if (hora < 1 || hora > static_cast<int>(celulas.size()))
        return 0;
    return celulas[static_cast<size_t>(hora) - 1];
}

int CHorarioModulosUtil::GetMoveCount(int m) const {
    return m >= 0 && m < static_cast<int>(m_MoveCount.size()) ? m_MoveCount[static_cast<size_t>(m)] : 0;
}

namespace {

// Spreads the input over all bits, because the tables keep only the lowest ones. Each step can be
// undone (shifts with xor, and products with odd numbers), so two different inputs stay different
// until the mask cuts them.
std::uint64_t Mistura(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// First slot to try for a pair of cost and hash. The mask works only for table sizes that are
// powers of two: 65536 slots give the mask 65535. The cost goes through an unsigned 32-bit type so
// that a negative one does not fill the upper half with ones.
size_t Lugar(int custo, std::int64_t hash, size_t mascara) {
    return static_cast<size_t>(Mistura(static_cast<std::uint64_t>(hash) * 0x9e3779b97f4a7c15ULL ^
                                       static_cast<std::uint32_t>(custo))) &
           mascara;
}

// The same for the table keyed by cost alone.
size_t LugarCusto(int custo, size_t mascara) {
    return static_cast<size_t>(Mistura(static_cast<std::uint32_t>(custo))) & mascara;
}

} // namespace

// Makes sure both tables can take one more entry and stay at most half full, which guarantees that
// the probing loops meet an empty slot. Growing moves the entries, so slots must be computed after
// this call. It is const because const readers also merge the queue.
void CHorarioModulosUtil::CresceTabelas() const {
    // On first use both tables get their starting size, and the fresh ones need no test for room.
    if (m_TabelaVizinhos.empty()) {
        m_TabelaVizinhos = CTabelaZerada<CEntradaVizinho>(std::size_t{1} << 16);
        m_TabelaCustos.resize(1024);
        m_VizinhosPendentes.reserve(MaxVizinhosPendentes);
        return;
    }
    // The entry about to come is counted too: with 65536 slots the table grows once 32768 entries
    // are stored, since 2 * 32769 is more than 65536.
    if (2 * (m_NumEntradasVizinhos + 1) > m_TabelaVizinhos.size()) {
        // Four times larger: a long search moves its entries a third as often as with doubling.
        CTabelaZerada<CEntradaVizinho> antiga(m_TabelaVizinhos.size() * 4);
        // After the swap antiga holds the old entries and the member is the larger, empty table
        // they move into.
        antiga.swap(m_TabelaVizinhos);
        const size_t mascara = m_TabelaVizinhos.size() - 1;
        for (const CEntradaVizinho& e : antiga) {
            if (e.vezes == 0)
                continue;
            size_t k = Lugar(e.custo, e.hash, mascara);
            // No keys are compared here: the old entries are all different, so the first empty
            // slot will do.
            while (m_TabelaVizinhos[k].vezes != 0)
                k = (k + 1) & mascara;
            m_TabelaVizinhos[k] = e;
        }
    }
    // The same rule with doubling: 1024 slots become 2048 when 512 different costs are stored.
    if (2 * (static_cast<size_t>(m_NumCustosVizinhos) + 1) > m_TabelaCustos.size()) {
        std::vector<CCustoVizinho> antiga(m_TabelaCustos.size() * 2);
        antiga.swap(m_TabelaCustos);
        const size_t mascara = m_TabelaCustos.size() - 1;
        for (const CCustoVizinho& c : antiga) {
            if (c.visitas == 0)
                continue;
            size_t k = LugarCusto(c.custo, mascara);
            while (m_TabelaCustos[k].visitas != 0)
                k = (k + 1) & mascara;
            m_TabelaCustos[k] = c;
        }
    }
}

// Only queues the neighbour; the tables lag behind until the queue is full or a reader merges it.
// The sorted view is marked stale at once, since it no longer covers all neighbours.
void CHorarioModulosUtil::AddVizinho(int custo, std::int64_t hash) {
    m_VistaValida = false;
    m_VizinhosPendentes.push_back({hash, custo});
    if (m_VizinhosPendentes.size() >= MaxVizinhosPendentes)
        JuntaVizinhos();
}

void CHorarioModulosUtil::JuntaVizinhos() const {
    // Slots fetched this many neighbours ahead (a fetch at an old size when the table grows on
    // the way is only wasted).
    constexpr size_t Avanco = 8;
    const size_t n = m_VizinhosPendentes.size();
    for (size_t i = 0; i < n; ++i) {
        // Before the first insertion the table is empty, and a mask of size - 1 would wrap around,
        // so nothing is fetched then.
        if (i + Avanco < n && !m_TabelaVizinhos.empty()) {
            const CVizinhoPendente& a = m_VizinhosPendentes[i + Avanco];
            // A mere hint to the processor: it changes no entry, and the result is the same
            // without it.
            __builtin_prefetch(&m_TabelaVizinhos[Lugar(a.custo, a.hash, m_TabelaVizinhos.size() - 1)], 1);
        }
        EntraVizinho(m_VizinhosPendentes[i].custo, m_VizinhosPendentes[i].hash);
    }
    m_VizinhosPendentes.clear();
}

// Records one neighbour in both tables. Entering the same cost and hash three times leaves one
// entry with vezes 3, adds 3 to the visits of the cost and 2 to m_Repeticoes.
void CHorarioModulosUtil::EntraVizinho(int custo, std::int64_t hash) const {
    CresceTabelas();
    const size_t mascaraCustos = m_TabelaCustos.size() - 1;
    size_t c = LugarCusto(custo, mascaraCustos);
    // Walks on until the cost or an empty slot is found; visitas of 0 marks an empty slot.
    while (m_TabelaCustos[c].visitas != 0 && m_TabelaCustos[c].custo != custo)
        c = (c + 1) & mascaraCustos;
    if (m_TabelaCustos[c].visitas == 0) {
        m_TabelaCustos[c].custo = custo;
        ++m_NumCustosVizinhos;
    }
    ++m_TabelaCustos[c].visitas;

    const size_t mascara = m_TabelaVizinhos.size() - 1;
    size_t k = Lugar(custo, hash, mascara);
    // Both cost and hash must agree, as two neighbours may share one of them and still be
    // different.
    while (m_TabelaVizinhos[k].vezes != 0 &&
           (m_TabelaVizinhos[k].custo != custo || m_TabelaVizinhos[k].hash != hash))
        k = (k + 1) & mascara;
    CEntradaVizinho& e = m_TabelaVizinhos[k];
    if (e.vezes != 0) {
        ++e.vezes;
        ++m_Repeticoes;
        return;
    }
    e.custo = custo;
    e.hash = hash;
    e.vezes = 1;
    ++m_NumEntradasVizinhos;
}

// Builds the sorted view from the hash tables. The pending neighbours go in first, because the
// flag says only whether the view is stale, not whether the queue is empty.
void CHorarioModulosUtil::OrdenaVizinhos() const {
    JuntaVizinhos();
    if (m_VistaValida)
        return;
    m_VistaValida = true;
    m_CustosVizinhos.clear();
    for (const CCustoVizinho& c : m_TabelaCustos) {
        if (c.visitas != 0)
            m_CustosVizinhos.push_back(c.custo);
    }
    std::sort(m_CustosVizinhos.begin(), m_CustosVizinhos.end());
    // One list per cost, at the same index as that cost in m_CustosVizinhos.
    m_EntradasVizinhos.assign(m_CustosVizinhos.size(), {});
    for (const CEntradaVizinho& e : m_TabelaVizinhos) {
        if (e.vezes == 0)
            continue;
        // The search finds the exact cost, because EntraVizinho enters each cost in the cost table
        // along with its entry.
        const auto it = std::lower_bound(m_CustosVizinhos.begin(), m_CustosVizinhos.end(), e.custo);
        // Stores the repetitions after the first meeting, so vezes 3 becomes 2.
        m_EntradasVizinhos[static_cast<size_t>(it - m_CustosVizinhos.begin())].push_back(
            {e.hash, e.vezes - 1});
    }
    // Ordering by hash makes the result independent of where the entries sat in the table.
    for (auto& entradas : m_EntradasVizinhos)
        std::sort(entradas.begin(), entradas.end(),
                  [](const CLongPoint& a, const CLongPoint& b) { return a.x < b.x; });
}

// The reference points into the shared view, which is rebuilt by the next read after an
// AddVizinho; a caller that adds neighbours meanwhile needs a copy.
const std::vector<int>& CHorarioModulosUtil::GetCustosVizinhos() const {
    OrdenaVizinhos();
    return m_CustosVizinhos;
}

// i is a position in the list from GetCustosVizinhos, not a cost, and must lie within it.
const std::vector<CLongPoint>& CHorarioModulosUtil::GetEntradasVizinho(int i) const {
    OrdenaVizinhos();
    return m_EntradasVizinhos[static_cast<size_t>(i)];
}

// The third column and the sum come from the candidate's own counters, the fourth from this
// object's m_MoveCount.
void CHorarioModulosUtil::WriteEstatisticasModulos(QIODevice* f, const CHorarioModulos& cand) const {
    if (!f)
        return;
    Escreve(f, QStringLiteral("Módulo; Nome; MOVE_COUNT; FREQ_COUNT\n"));
    for (int i = 0; i < m_NumModulos; ++i) {
        Escreve(f, QStringLiteral("Modulo_%1; %2; %3; %4\n")
                       .arg(i + 1)
                       .arg(cand.GetPosicao(i)->GetModulo()->GetDescricao())
                       .arg(cand.GetMoveCount(i))
                       .arg(GetMoveCount(i)));
    }
    Escreve(f, QStringLiteral("SUM_MOVES: %1\n").arg(cand.GetTotalMoves()));
    Despeja(f);
}

void CHorarioModulosUtil::WriteEstatisticasVizinhanca(int id, QIODevice* f) const {
    if (!f)
        return;
    Escreve(f, QStringLiteral("Vizinhança; Custo; HashValue; TotalRep;\n"));
    // The cost table is read directly here, without OrdenaVizinhos, so the queue must be merged
    // first or the latest neighbours would be absent.
    JuntaVizinhos();
    // Each cost's visits: the sum over its entries of repetitions + 1.
    std::vector<CCustoVizinho> custos;
    custos.reserve(static_cast<size_t>(m_NumCustosVizinhos));
    for (const CCustoVizinho& c : m_TabelaCustos) {
        if (c.visitas != 0)
            custos.push_back(c);
    }
    std::sort(custos.begin(), custos.end(),
              [](const CCustoVizinho& a, const CCustoVizinho& b) { return a.custo < b.custo; });
    for (const CCustoVizinho& c : custos)
        Escreve(f, QStringLiteral("%1; %2; %3;\n").arg(id).arg(c.custo).arg(c.visitas));
    Despeja(f);
}

// ---- Greedy placement.

int CHorarioModulosUtil::ColocaModulosPorColocar(CHorarioModulos& cand) {
    // One full count gives the base; the loop then only adds each move's difference to it.
    int custo = cand.CalculaCusto(cand.GetValores(), -1);
    cand.SetCusto(custo);
    // Put back after the loop, so that this placement leaves the count of equal neighbours as it
    // was.
    const int kept = cand.GetVizinhosIguais();
    m_Lista.clear();
    cand.GetModulosPorColocar(m_Lista);
    const int total = static_cast<int>(m_Lista.size());
    int colocados = 0;
    const int marca = cand.GetNumUndo();
    Valores v;
    for (int i = 0; i < total && !IsStop(); ++i) {
        const int m = m_Lista[static_cast<size_t>(i)];
        // The move stays done in the candidate, and the returned difference keeps custo in step
        // with it. Each module is thus judged with the earlier ones already in place.
        custo +=
            static_cast<int>(AvaliaMovimento(cand, m, cand.GetDia(m), cand.GetPrimeiraHora(m), v, false));
        // The criteria are carried along in the same way, so GetValores agrees with the cost
        // without another full count.
        SomaCriterios(cand.GetValores(), v, 1);
        // Forgets the undo steps of this move while keeping the move itself; DesfazAte would take
        // it back.
        LimpaAte(cand, marca);
        if (cand.IsColocado(m))
            ++colocados;
    }
    cand.SetVizinhosIguais(kept);
    cand.SetCusto(custo);
    cand.SetCustoSecundario(cand.CalculaCustoSecundario(-1));
    // Modules not tried because of a stop count as unplaced too: 7 listed and 5 placed give 2.
    return total - colocados;
}

// Tries to place module m and, if that does not lower the cost, to exchange it with modules of one
// of its classes or teachers, drawn at random. A negative result is the gain, and the changes that
// led to it stay in the candidate; 0 means no gain was found.
int CHorarioModulosUtil::ColocaModulo(CHorarioModulos& cand, int m, bool porTurma,
                                      ListaMovimentos& movimentos, int a, int b, int troca) {
    if (m < 0 || m >= cand.GetNumModulos())
        return 0;
    const std::vector<int>* r =
        porTurma ? cand.GetModulosTurmaAleatoria(m, *m_pRnd) : cand.GetModulosProfessorAleatorio(m, *m_pRnd);
    // The list is walked while the recursion uses the scratch lists: a copy of its own.
    std::vector<int> lista = r ? *r : std::vector<int>();
    FiltraMoveis(cand, lista, m);
    // Taken before the placement, so the difference further down is the change in the secondary
    // value.
    const std::int64_t s0 = cand.CalculaCustoSecundario(m);
    int marca = cand.GetNumUndo();
    const int kept = cand.GetVizinhosIguais();
    Valores v;
    // A module already on the grid is left alone and yields 0. The recursion relies on this when
    // the exchange left q placed.
    if (!cand.IsColocado(m)) {
        const int delta = static_cast<int>(AvaliaMovimento(cand, m, 0, 0, v, false));
        if (delta < 0) {
            CAlgorithmMove mov;
            CriaMovimento(cand, &v, delta, cand.CalculaCustoSecundario(m) - s0, false, marca, mov);
            InsereVizinho(mov, movimentos, static_cast<int>(movimentos.size()) + 1);
            return delta;
        }
        // Exchanges below start from where this placement put the module.
        marca = cand.GetNumUndo();
        for (int q : lista) {
            if (IsStop())
                break;
            // A module that already appears in a recorded move is not exchanged again, which
            // limits how far the recursion can go.
            const bool usado = std::any_of(movimentos.begin(), movimentos.end(),
                                           [&](const CAlgorithmMove& mv) { return mv.HasModulo(q); });
            if (usado || cand.GetPosicao(q)->IsMesmaDisciplina(cand.GetPosicao(m)))
                continue;
            // Each trial starts its own count of equal neighbours; the value from before is put
            // back, plus one, if the search ends without a gain.
            cand.SetVizinhosIguais(0);
            const std::int64_t sm = cand.CalculaCustoSecundario(m);
            const std::int64_t t0 = cand.CalculaCustoSecundario(q);
            int e = troca == 1 ? static_cast<int>(TrocaDias(cand, m, q, v, false))
                               : static_cast<int>(TrocaModulos(cand, m, q, v, false, true));
            // An exchange that leaves m off the grid is of no use and goes straight to the undo
            // below.
            if (cand.IsColocado(m)) {
                // Two modules may have moved, so the change in the secondary value is the sum of
                // both their differences.
                const std::int64_t sc =
                    (cand.CalculaCustoSecundario(m) - sm) + (cand.CalculaCustoSecundario(q) - t0);
                CAlgorithmMove mov;
                CriaMovimento(cand, &v, e, sc, false, marca, mov);
                InsereVizinho(mov, movimentos, static_cast<int>(movimentos.size()) + 1);
                AddVizinho(cand.GetCusto() + e, cand.GetCustoSecundario() + sc);
                if (e < 0)
                    return e;
                // The exchange may have pushed q out, so q is placed in turn and the two
                // differences are added: 4 from the exchange and -6 from the recursion give -2, a
                // gain for the pair.
                e += ColocaModulo(cand, q, true, movimentos, a, b, troca);
                if (e < 0)
                    return e;
            }
            // Goes back to the state just after m was placed. This also takes back whatever the
            // recursion did, since its steps lie above the same mark.
            DesfazAte(cand, marca);
        }
    }
    cand.SetVizinhosIguais(kept + 1);
    return 0;
}

// ---- Sampling walk.

int CHorarioModulosUtil::AmostraSolucoesIniciais(CHorarioModulos& cand, const std::vector<int>& modulos,
                                                 double& media, double& variancia,
                                                 const CParamVizinhanca& param, const Log& log,
                                                 QIODevice* f) {
    if (f) {
        Escreve(f, QStringLiteral("Soluções Iniciais\n\n"));
        Escreve(f,
                QStringLiteral("Iteração; Valor Médio; Custo; Valor Óptimo; Variância; Moves; NUM_EVAL_COMP; "
                               "NUM_EVAL_INC; NUM_VIZ_IGUAIS; TOTAL_REPETITIONS\n"));
        Despeja(f);
    }
    const int n = param.iteracoesIniciais;
    // Both costs are counted in full once, as the base for the moves of the walk.
    cand.SetCusto(cand.CalculaCusto(cand.GetValores(), -1));
    cand.SetCustoSecundario(cand.CalculaCustoSecundario(-1));
    m_FimAmostra = SFimAmostra{};
    m_FimAmostra.passos = n;
    m_FimAmostra.custoPartida = cand.GetCusto();
    // The start only seeds the mean and the sum of squares. The first counted sample replaces
    // both, and with no sample at all the variance comes out as 0.
    media = cand.GetCusto();
    double s = static_cast<double>(cand.GetCusto()) * cand.GetCusto();
    variancia = 0;
    // Kept between calls, so that a search's restarts do not allocate: the walk's start, for the
    // log's account of the lessons it takes out, and the cheapest candidate met.
    m_AmostraPartida = cand;
    CHorarioModulos& melhor = m_AmostraMelhor;
    melhor = cand;
    int excluido = -1;
    int contadas = 0;
    int opt = 0;
    ListaMovimentos& lista = m_AmostraLista;
    lista.clear();
    const int id = param.procedimentoInicial;
    const bool I = param.bIntegral, F = param.bCalculaCusto;
    for (int i = 1; i <= n && !IsStop(); ++i) {
        if (log && i % 1000 == 0)
            log(QStringLiteral("."));
        CAlgorithmMove& mov = m_Mov;
        bool umMovimento = true;
        switch (id) {
        case BestLocalSingleMoveId:
            BestLocalSingleMove(cand, modulos, lista, excluido, 1, id, 0, I);
            umMovimento = false;
            break;
        case GeraMelhorVizinhoTodasTurmasId:
        case GeraMelhorVizinhoTodasTurmas1Id:
            GeraMelhorVizinhoTodasTurmas(cand, lista, 1, id, id == GeraMelhorVizinhoTodasTurmas1Id, I);
            umMovimento = false;
            break;
        default:
            // With an unknown procedure the list stays empty, so every step is skipped and no
            // sample is taken.
            if (id < 0 || id >= NumProcedimentos) {
                umMovimento = false;
                break;
            }
            // These procedures hand back one move in mov. It goes to the front of the list so that
            // the code below can treat all procedures alike.
            CorreProcedimento(cand, param, modulos, lista, excluido, id, 1, mov);
            if (lista.empty())
                lista.push_back(mov);
            else
                lista.front() = mov;
            break;
        }
        (void)umMovimento;
        if (lista.empty())
            continue; // no move: this step gives no sample
        // The first module of this move is passed to the next step as the excluded one.
        excluido = lista.front().GetModulo(0);
        // The copy is made only for a strictly lower cost, so among equals the earliest stays.
        if (cand.GetCusto() < melhor.GetCusto())
            melhor = cand;
        // A step of the walk is final. Dropping its undo steps keeps that list from growing with
        // the length of the walk.
        cand.ClearUndo(0);
        const int w = cand.GetCusto();
        if (!IsStop() && F)
            AddVizinho(w, cand.GetCustoSecundario());
        // The first tenth of the steps is left out, so that the start weighs less on the figures:
        // with n = 1000 sampling begins at step 100. Below 10 steps nothing is left out.
        if (i >= n / 10) {
            ++contadas;
            // Running means, with no need to store the samples: costs 10 and 20 give media 10 and
            // then 10 - 5 + 10 = 15, while s goes from 100 to 250, so the variance is 250 - 225 =
            // 25.
            media = media - media / contadas + static_cast<double>(w) / contadas;
            s = s - s / contadas + static_cast<double>(w) * w / contadas;
            // The first counted sample must set opt whatever its cost, as the initial 0 is not a
            // real one. The test on contadas covers the case where step n / 10 itself gave no
            // move.
            if (w < opt || i == n / 10 || contadas == 1)
                opt = w;
        }
    }
    // Rounding can bring the difference slightly below 0, which a variance cannot be.
    variancia = std::max(s - media * media, 0.0);
    if (f) {
        Escreve(f, QString::asprintf("%d; %f; %d; %d; %f; %d; %d; %d; %d; %d\n", contadas, media,
                                     cand.GetCusto(), opt, variancia, cand.GetTotalMoves(),
                                     cand.GetNumAvaliacoesCompletas(), cand.GetNumAvaliacoesIncrementais(),
                                     cand.GetVizinhosIguais(), GetRepeticoes()));
        Despeja(f);
    }
    // Without the placement the walk's last candidate is the initial solution, whatever its cost.
    m_FimAmostra.origem = SFimAmostra::UltimoDoPasseio;
    // The walk's last candidate gets its missing modules placed and is then compared with the
    // cheapest one met. If it costs 120 against 100 the cheapest replaces it; on equal costs the
    // completed one stays.
    if (param.bHeuristica) {
        ColocaModulosPorColocar(cand);
        m_FimAmostra.origem = SFimAmostra::Colocacao;
        m_FimAmostra.custoUltimo = cand.GetCusto();
        if (cand.GetCusto() > melhor.GetCusto()) {
            cand = melhor;
            m_FimAmostra.origem = SFimAmostra::MaisBarato;
        }
    } else {
        m_FimAmostra.custoUltimo = cand.GetCusto();
    }
    // Recorded after the choice above, so custo is the cost of the candidate really handed back,
    // while custoUltimo is that of the walk's end.
    m_FimAmostra.custoMaisBarato = melhor.GetCusto();
    m_FimAmostra.custo = cand.GetCusto();
    if (f) {
        Escreve(f, QString::asprintf("\nHEUR; %f; %d; %d; %f; %d; %d; %d; %d; %d\n", media, cand.GetCusto(),
                                     melhor.GetCusto(), variancia, cand.GetTotalMoves(),
                                     cand.GetNumAvaliacoesCompletas(), cand.GetNumAvaliacoesIncrementais(),
                                     cand.GetVizinhosIguais(), 0));
        Escreve(f, QString::asprintf("SizeOf (solucao) ---> %d\n\n", cand.GetTamanho()));
        Despeja(f);
    }
    if (log && !IsStop())
        log(QStringLiteral("\n"));
    // This is the lowest sampled cost, which need not be the cost of the candidate left in cand.
    // When opt is 0, as it is without samples, the cheapest cost met is returned, and that one
    // also takes in the start and the uncounted steps.
    return opt != 0 ? opt : melhor.GetCusto();
}
