// The iterative searches on the demo school (normal and large), from its placed lessons: hill
// climbing, simulated annealing and tabu search for fixed budgets and fixed seeds. Per algorithm:
// iterations and incremental evaluations per second, best cost (median and spread over the
// seeds), unplaced time, hard violations of the written-back timetable and heap allocations per
// iteration.
#include "BenchComum.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/NewSA.h"
#include "optim/search/TabuSearch.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
using Relogio = std::chrono::steady_clock;
// Every algorithm runs once per seed. Five seeds make the median a real result, the third of the
// sorted costs.
constexpr uint32_t Sementes[] = {11, 23, 37, 51, 73};

// Filled in three places: the run's closure sets the two iteration counters, Mede the time and the
// allocations, Verifica the last three. The cost is kept in tenths, which is why it is divided by
// 10 when printed.
struct Resultado {
    double segundos = 0;
    long long iteracoes = 0;
    long long incrementais = 0;
    long long alocacoes = 0;
    int custo = 0;
    int porColocar = 0;
    int violacoes = 0;
};

// Unplaced time and hard violations of the solution the run wrote back.
void Verifica(TabHora* tab, Resultado& r) {
    // The candidate is built from the model in tab, not taken from the search object, so the
    // figures describe what is in the store after the run.
    CHorarioModulosPop pop(1, tab);
    CHorarioModulos& c = *pop.GetCandidato(0);
    CHorarioModulos::Valores v;
    r.custo = c.CalculaCusto(v, -1);
    for (int m = 0; m < c.GetNumModulos(); ++m)
        r.porColocar += c.GetTemposPorColocar(m);
    r.violacoes = ContaModulosInviaveis(c);
}

// The runs share one model, so the lessons are reloaded first; otherwise a run would start from
// the result of the one before it. The reload happens before the clock starts, and Verifica runs
// after both the clock and the allocation counter have been read, so neither is counted in the
// measurement.
template <class F> Resultado Mede(TabHora* tab, uint32_t semente, F corre) {
    tab->RecarregaAulas();
    Resultado r;
    const long long antes = g_Alocacoes.load();
    const auto t0 = Relogio::now();
    corre(semente, r);
    r.segundos = std::chrono::duration<double>(Relogio::now() - t0).count();
    r.alocacoes = g_Alocacoes.load() - antes;
    Verifica(tab, r);
    return r;
}

// Rates are totals over totals, not means of rates: 1000 iterations in 1 s and 1000 in 3 s give
// 500 it/s. Unplaced time and hard violations are those of the worst seed, so one bad run is not
// hidden by the others.
void Imprime(const char* escola, const char* algoritmo, std::vector<Resultado> rs) {
    double seg = 0, it = 0, inc = 0, aloc = 0;
    int porColocar = 0, violacoes = 0;
    std::vector<int> custos;
    for (const Resultado& r : rs) {
        seg += r.segundos;
        it += static_cast<double>(r.iteracoes);
        inc += static_cast<double>(r.incrementais);
        aloc += static_cast<double>(r.alocacoes);
        porColocar = std::max(porColocar, r.porColocar);
        violacoes = std::max(violacoes, r.violacoes);
        custos.push_back(r.custo);
    }
    std::sort(custos.begin(), custos.end());
    // A stored cost of 1234 prints as 123.4. The allocation ratio is 0 when no iteration was made,
    // which avoids a division by zero.
    std::printf("%-7s %-6s %10.0f it/s %12.0f inc/s  best cost median %9.1f [%9.1f .. %9.1f]  unplaced %d  "
                "hard %d  alloc/it %.2f\n",
                escola, algoritmo, it / seg, inc / seg, custos[custos.size() / 2] / 10.0,
                custos.front() / 10.0, custos.back() / 10.0, porColocar, violacoes, it > 0 ? aloc / it : 0.0);
    // Flushed so that each algorithm's line appears at once even when the output goes to a pipe or
    // a file.
    std::fflush(stdout);
}

// Returns false when the school cannot be created or when some run leaves a hard violation; time
// left unplaced is printed but does not make it fail.
bool Corre(CDemoSchool::ESize tamanho, const char* nome, int orcamento) {
    QTemporaryDir dir;
    const QString caminho = CriaEscolaDemo(tamanho, dir, nome);
    if (caminho.isEmpty())
        return false;
    TabHora tab(caminho, dir.path());
    {
        // The figures of the starting timetable, taken before any search has run, are the base for
        // judging the lines that follow.
        Resultado inicio;
        Verifica(&tab, inicio);
        std::printf("%-7s start  cost %.1f, unplaced %d, hard %d\n", nome, inicio.custo / 10.0,
                    inicio.porColocar, inicio.violacoes);
    }
    std::vector<Resultado> hc, sa, ts;
    for (uint32_t s : Sementes) {
        hc.push_back(Mede(&tab, s, [&](uint32_t semente, Resultado& r) {
            CHCParam p;
            p.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
            p.m_nMetodo = CHCParam::METODO_ALEATORIO_NAO_ASCENDENTE;
            p.m_nVizinhos = 10;
            p.m_nIterSemMelhoria = 0;
            // With a budget of 50000 this is 5000 iterations of 10 neighbours, comparable to the
            // 50000 evaluations given to the annealing.
            p.m_nIterSemMelhoriaHC = orcamento / 10;
            p.m_nTotalIteracoes = orcamento / 10;
            p.m_nArranques = 0;
            CHillClimbing hcRun(&tab, &p, 0);
            hcRun.SetSemente(semente);
            hcRun.Start();
            // The counters are read only after the wait has returned, when the run is over.
            // Setting up and destroying the search also fall inside the time Mede takes, since
            // both happen in this closure.
            hcRun.WaitFimExecucao();
            r.iteracoes = hcRun.GetIteracoes();
            r.incrementais = hcRun.GetAvaliacoes(COptimiza::AVALIACOES_INCREMENTAIS);
        }));
        sa.push_back(Mede(&tab, s, [&](uint32_t semente, Resultado& r) {
            CSAParam p;
            // The defaults go in first; the three assignments below replace some of them and would
            // be lost in the opposite order.
            CNewSA::SetDefaultsIterativa(p);
            p.m_nIterEstagnacao = -1;
            p.m_nIterIniciais = 2000;
            p.m_nTotalAvaliacoes = orcamento;
            CNewSA saRun(&tab, &p, 0);
            // The statistics folder is the temporary one, so whatever is written there disappears
            // with dir.
            saRun.SetPastaEstatisticas(dir.path());
            saRun.SetSemente(semente);
            saRun.Start();
            saRun.WaitFimExecucao();
            r.iteracoes = saRun.GetIteracao();
            r.incrementais = saRun.GetAvaliacoes(COptimiza::AVALIACOES_INCREMENTAIS);
        }));
        ts.push_back(Mede(&tab, s, [&](uint32_t semente, Resultado& r) {
            CTSParam p;
            p.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
            p.m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoria1Id;
            p.m_nIterIniciais = 20;
            p.m_nVizinhos = 10;
            p.m_nCriterioTabu = 4;
            p.m_nIterMax = 7;
            p.m_nCiclos = 1000;
            p.m_nCiclosSemMelhoria = 200;
            p.m_nTotalIteracoes = orcamento / 10;
            CTabuSearch tsRun(&tab, &p, 0);
            tsRun.SetSemente(semente);
            tsRun.Start();
            tsRun.WaitFimExecucao();
            r.iteracoes = tsRun.GetIteracoesFeitas();
            r.incrementais = tsRun.GetAvaliacoes(COptimiza::AVALIACOES_INCREMENTAIS);
        }));
    }
    Imprime(nome, "HC", hc);
    Imprime(nome, "SA", sa);
    Imprime(nome, "TS", ts);
    bool ok = true;
    // Pointers, so that the three result vectors are not copied. A single hard violation in any
    // run of any algorithm makes the answer false.
    for (const auto* v : {&hc, &sa, &ts}) {
        for (const Resultado& r : *v)
            ok = ok && r.violacoes == 0;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Budget: incremental evaluations of the annealing; a tenth of it in iterations of the
    // searches that examine ten neighbours per iteration.
    const int orcamento = argc > 1 ? std::atoi(argv[1]) : 50000;
    bool ok = Corre(CDemoSchool::ESize::Normal, "normal", orcamento);
    // Corre stands on the left of && so that the large school is measured even when the normal one
    // has failed.
    ok = Corre(CDemoSchool::ESize::Large, "large", orcamento) && ok;
    return ok ? 0 : 1;
}
