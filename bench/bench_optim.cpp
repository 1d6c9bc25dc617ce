// The optimiser's model on the demo school: building the candidate, whole and
// one-module evaluations, move evaluation, the neighbourhood procedures,
// greedy placement and the heap allocations of the hot loop. Ends with a
// check that the stored cost is true and every placed module is feasible.
//
//   bench_optim [--fixed] [normal|large]...    (--help says what each figure is)
//
// With --fixed every figure runs a fixed amount of work instead of a time budget and prints its
// count: run under callgrind with --toggle-collect='*Mede*' (the functions sit in an anonymous
// namespace, so their names start with it), each Mede function's inclusive instruction count
// divided by its count is the cost of one operation, a figure that the machine's load does not
// change.
#include "BenchComum.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;
// Reads the steady clock, which is not moved by changes to the system time, so an interval can't
// come out negative or jump.
double Segundos(Relogio::time_point inicio) {
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

// Prints one result in fixed columns. The widths are minimums, so a longer figure name is not cut
// but pushes the value to the right.
void Linha(const char* escola, const char* figura, double valor, const char* unidade) {
    std::printf("%-7s %-48s %14.3f %s\n", escola, figura, valor, unidade);
}

// Set by main while it reads the arguments, before any measurement starts. Repete uses it to
// choose its stopping rule and Corre to choose the amount of work and which figures to skip.
bool g_Fixo = false;

// The procedure numbers in this text are written by hand, while the loops use NumProcedimentos and
// the 10 to 12 test in Corre, so a change there needs a change here too.
const char* const Ajuda = R"(Uso: bench_optim [--fixed] [normal|large]...

Mede o modelo do optimizador na escola de demonstração (normal e large por omissão), escrita numa
pasta temporária. Cada linha: escola, figura, valor, unidade.

  candidate build (population of 1)        ms para construir o candidato (população de 1) a
                                           partir da solução carregada
  movable modules                          módulos que o candidato pode mover
  whole-cost evaluation                    ms por cálculo do custo completo (todos os critérios)
  one-module cost evaluations              cálculos por segundo do custo de um só módulo
  AvaliaMovimento                          avaliações por segundo de um movimento de um módulo
                                           para a sua própria posição (desfeito a seguir)
  procedure NN n=K neighbourhoods          vizinhanças por segundo geradas pelo procedimento NN
                                           (0..14, a lista do bloco de parâmetros) com K vizinhos;
                                           os procedimentos 10 a 12 enchem uma lista e avaliam
                                           muitos movimentos por chamada
  heap allocations per move (procedure 0)  alocações no heap por passo do procedimento 0 com
                                           n=1, depois de aquecido (deve ser 0)
  heap allocations per AvaliaMovimento     alocações no heap por avaliação de um movimento
                                           aleatório (deve ser 0)
  greedy placement from all unplaced       ms da colocação gulosa com todos os módulos por colocar
  modules left unplaced                    módulos que a colocação gulosa não colocou
  time units left unplaced                 tempos (unidades da grelha) desses módulos
  cost after greedy placement              custo do candidato depois da colocação gulosa
  check: ...                               o custo guardado é igual ao recalculado de raiz e
                                           nenhum módulo colocado falha IsColocavel; sem isso o
                                           programa termina com 1

--fixed  cada figura faz uma quantidade fixa de trabalho em vez de correr um tempo fixo e escreve
         as contagens (linha "counts:"); as alocações e a colocação gulosa não são medidas. Para
         um custo por operação que a carga da máquina não muda, correr sob callgrind com
         --toggle-collect='*Mede*' e dividir o custo inclusivo de cada função Mede pela sua
         contagem.
)";

// Runs passo until the time budget is spent (or, with --fixed, n times); the number of runs.
template <class F> long long Repete(double limite, long long n, F passo) {
    // Only one of the two limits applies: limite is ignored with --fixed and n without it. The
    // clock is tested before each passo, so the last one may overrun the budget; callers therefore
    // divide by the time really elapsed and not by limite.
    const auto t0 = Relogio::now();
    long long feitos = 0;
    while (g_Fixo ? feitos < n : Segundos(t0) < limite) {
        passo();
        ++feitos;
    }
    return feitos;
}

// The measured loops, each a function of its own so that callgrind can count it alone.
[[gnu::noinline]] long long MedeCustoCompleto(CHorarioModulos& c, int reps) {
    // Besides being timed, this loop stores the cost in the candidate, computed from scratch. The
    // later moves start from that value, and the check at the end of Corre compares what has
    // become of it.
    for (int i = 0; i < reps; ++i)
        c.SetCusto(c.CalculaCusto(c.GetValores(), -1));
    return reps;
}

// One passo is a full pass over the modules, so the clock is read once per N evaluations and
// weighs little on the figure. The result is evaluations, not passes: 200 modules and 3 passes
// give 600. The values go to a local v, not to the candidate's own.
[[gnu::noinline]] long long MedeCustoModulo(CHorarioModulos& c, double limite, int passagens) {
    CHorarioModulos::Valores v;
    const int N = c.GetNumModulos();
    return N * Repete(limite, passagens, [&] {
               for (int m = 0; m < N; ++m)
                   c.CalculaCusto(v, m);
           });
}

[[gnu::noinline]] long long MedeAvaliaMovimento(CHorarioModulos& c, CHorarioModulosUtil& util, double limite,
                                                int passagens) {
    CHorarioModulos::Valores v;
    const int N = c.GetNumModulos();
    return N * Repete(limite, passagens, [&] {
               for (int m = 0; m < N; ++m) {
                   // The undo mark lets the evaluation be reverted whatever number of entries it
                   // left: with a mark of 5 and 8 entries afterwards, UndoMoves gets 3. Without
                   // this, each evaluation would start from a state changed by the previous ones.
                   const int marca = c.GetNumUndo();
                   util.AvaliaMovimento(c, m, c.GetDia(m), c.GetPrimeiraHora(m), v, false);
                   if (c.GetNumUndo() > marca)
                       c.UndoMoves(c.GetNumUndo() - marca);
               }
           });
}

// The procedure number is a template parameter, so each procedure gets a function of its own and
// callgrind reports them separately; a run-time argument would merge them all into one count.
template <int Id>
[[gnu::noinline]] long long MedeProcedimento(CHorarioModulos& c, CHorarioModulosUtil& util,
                                             const std::vector<int>& modulos, int nViz, double limite,
                                             int n) {
    CParamVizinhanca param;
    param.procedimentos = {Id};
    param.nVizinhos = nViz;
    // Created and reserved outside the loop and only cleared inside it, so that setting up the
    // list is not paid again in each measured call.
    CHorarioModulosUtil::ListaMovimentos lista;
    lista.reserve(static_cast<size_t>(nViz) + 1);
    return Repete(limite, n, [&] {
        lista.clear();
        util.GeraVizinhanca(c, param, modulos, lista, -1, 0);
    });
}

using MedidaProcedimento = long long (*)(CHorarioModulos&, CHorarioModulosUtil&, const std::vector<int>&, int,
                                         double, int);
// Expands the sequence 0, 1, 2... into an array whose entry i points to MedeProcedimento<i>.
template <int... Ids>
constexpr std::array<MedidaProcedimento, sizeof...(Ids)> Medidas(std::integer_sequence<int, Ids...>) {
    return {&MedeProcedimento<Ids>...};
}
// Bridges the run-time id of the loop in Corre to the compile-time template argument: entry 3
// calls MedeProcedimento<3>. Its size follows NumProcedimentos, so a new procedure is picked up
// without editing the table.
constexpr auto MedidasProcedimentos =
    Medidas(std::make_integer_sequence<int, CHorarioModulosUtil::NumProcedimentos>{});

// Measures one school and returns false if it can't be prepared or a check fails. The order
// matters: the costs are stored before moves are evaluated, and the greedy placement comes last
// because it first takes every module off the timetable.
bool Corre(CDemoSchool::ESize tamanho, const char* nome) {
    QTemporaryDir dir;
    const QString caminho = CriaEscolaDemo(tamanho, dir, nome);
    if (caminho.isEmpty())
        return false;
    // Declared after dir, so it is destroyed before the temporary folder is removed.
    TabHora tab(caminho, dir.path());
    CSolucaoHorario* solucao = tab.GetSolucao();
    if (!solucao) {
        std::printf("%s: sem solução\n", nome);
        return false;
    }

    auto t0 = Relogio::now();
    CHorarioModulosPop pop(1, &tab);
    CHorarioModulos& c = *pop.GetCandidato(0);
    Linha(nome, "candidate build (population of 1)", Segundos(t0) * 1e3, "ms");
    const int N = c.GetNumModulos();
    Linha(nome, "movable modules", N, "");

    // Scratch values for the move evaluations and the final checks, kept apart from those inside
    // the candidate.
    CHorarioModulos::Valores v;
    t0 = Relogio::now();
    const long long completas = MedeCustoCompleto(c, g_Fixo ? 2 : 20);
    Linha(nome, "whole-cost evaluation", Segundos(t0) * 1e3 / static_cast<double>(completas), "ms");

    t0 = Relogio::now();
    const long long n1 = MedeCustoModulo(c, 0.5, 1);
    Linha(nome, "one-module cost evaluations", static_cast<double>(n1) / Segundos(t0), "/s");

    // The fixed seed makes the random sequence the same in every run, which --fixed needs for its
    // counts to be comparable.
    CGeradorAleatorio rnd(20240916);
    CHorarioModulosUtil util(nullptr, &c, c.GetNumDias(), c.GetNumHoras(), &rnd);
    // MedeCustoCompleto stored only the main cost; the secondary one is computed and stored here,
    // before the first move is evaluated.
    c.SetCustoSecundario(c.CalculaCustoSecundario(-1));

    t0 = Relogio::now();
    const long long nav = MedeAvaliaMovimento(c, util, 0.5, 1);
    Linha(nome, "AvaliaMovimento", static_cast<double>(nav) / Segundos(t0), "/s");
    if (g_Fixo) {
        std::printf("%-7s counts: MedeCustoCompleto %lld, MedeCustoModulo %lld, MedeAvaliaMovimento %lld\n",
                    nome, completas, n1, nav);
    }

    std::vector<int> modulos;
    // Filled once, outside the timed section, and passed to every procedure run below.
    c.OrdenaModulos(modulos);
    for (int nViz : {1, 20}) {
        for (int id = 0; id < CHorarioModulosUtil::NumProcedimentos; ++id) {
            const bool lista = id >= 10 && id <= 12;
            const double limite = lista ? 1.0 : 0.3;
            if (g_Fixo && lista && nViz > 1)
                continue; // under callgrind one call of n = 1 says enough
            // Fewer calls when each does more work: 20 calls with one neighbour, 2 calls with
            // twenty, and a single call for the list-filling procedures.
            const int fixos = lista ? 1 : (nViz == 1 ? 20 : 2);
            t0 = Relogio::now();
            // A list-filling procedure evaluates many moves per call.
            const long long passos =
                MedidasProcedimentos[static_cast<size_t>(id)](c, util, modulos, nViz, limite, fixos);
            char figura[64];
            std::snprintf(figura, sizeof figura, "procedure %2d n=%-2d neighbourhoods", id, nViz);
            Linha(nome, figura, static_cast<double>(passos) / Segundos(t0), "/s");
        }
    }

    if (g_Fixo) {
        // No SetCusto is called here after MedeCustoCompleto, so equality shows that the moves and
        // undos kept the stored cost exact. This mode returns before the feasibility count, so its
        // result rests on the cost alone.
        bool ok = c.GetCusto() == c.CalculaCusto(v, -1);
        std::printf("%-7s check: stored cost %s whole recomputation\n", nome, ok ? "equals" : "DIFFERS FROM");
        return ok;
    }

    // Heap allocations of the hot loop: steps of procedure 0 with n = 1, once warm.
    {
        CParamVizinhanca param;
        param.procedimentos = {0};
        CHorarioModulosUtil::ListaMovimentos lista;
        lista.reserve(4);
        // Warm-up: buffers that grow on first use do so here, before the counter is read, and
        // don't appear in the figure.
        for (int i = 0; i < 2000; ++i) {
            lista.clear();
            util.GeraVizinhanca(c, param, modulos, lista, -1, 0);
        }
        const long long antes = g_Alocacoes.load();
        const int passos = 20000;
        for (int i = 0; i < passos; ++i) {
            lista.clear();
            util.GeraVizinhanca(c, param, modulos, lista, -1, 0);
        }
        Linha(nome, "heap allocations per move (procedure 0)",
              static_cast<double>(g_Alocacoes.load() - antes) / passos, "");
        // The counter is read again after the line above is printed, so allocations made by the
        // output are not charged to this figure.
        const long long antes2 = g_Alocacoes.load();
        for (int i = 0; i < passos; ++i) {
            // Only the module is random; the target is its present day and hour, and the undo
            // leaves the candidate ready for the next draw.
            const int m = rnd.Rand(N);
            const int marca = c.GetNumUndo();
            util.AvaliaMovimento(c, m, c.GetDia(m), c.GetPrimeiraHora(m), v, false);
            if (c.GetNumUndo() > marca)
                c.UndoMoves(c.GetNumUndo() - marca);
        }
        Linha(nome, "heap allocations per AvaliaMovimento",
              static_cast<double>(g_Alocacoes.load() - antes2) / passos, "");
    }

    // Greedy placement from nothing placed.
    for (int m = 0; m < N; ++m) {
        // Both position and room are cleared for every module, outside the timed section, so that
        // the placement starts from an empty timetable.
        c.DesColoca(m);
        c.ClearSala(m);
    }
    t0 = Relogio::now();
    const int restam = util.ColocaModulosPorColocar(c);
    Linha(nome, "greedy placement from all unplaced", Segundos(t0) * 1e3, "ms");
    Linha(nome, "modules left unplaced", restam, "");
    // Complements the module count: two modules left with 2 and 3 units give 2 above and 5 here.
    int tempos = 0;
    for (int m = 0; m < N; ++m)
        tempos += c.GetTemposPorColocar(m);
    Linha(nome, "time units left unplaced", tempos, "");
    // Dividing by 10.0 and not 10 keeps the decimal place: a stored cost of 1234 is printed as
    // 123.400.
    Linha(nome, "cost after greedy placement", c.GetCusto() / 10.0, "");

    // Checks.
    bool ok = c.GetCusto() == c.CalculaCusto(v, -1);
    const int inviaveis = ContaModulosInviaveis(c);
    std::printf("%-7s check: stored cost %s whole recomputation; %d placed modules fail IsColocavel\n", nome,
                ok ? "equals" : "DIFFERS FROM", inviaveis);
    // Modules left unplaced don't fail the run; only a wrong stored cost or an infeasible placed
    // module does.
    return ok && inviaveis == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool normal = false;
    bool grande = false;
    // All arguments are read before any school runs, so --fixed has the same effect in any
    // position. Exit codes: 0 for success or help, 1 for a failed run, 2 for an unknown argument.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--fixed") {
            g_Fixo = true;
        } else if (a == "normal") {
            normal = true;
        } else if (a == "large") {
            grande = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(Ajuda, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "bench_optim: argumento desconhecido \"%s\"\n", a.c_str());
            std::fputs(Ajuda, stderr);
            return 2;
        }
    }
    // With no school named, as when --fixed is given alone, both are measured.
    if (!normal && !grande)
        normal = grande = true;
    // Corre stands to the left of && below so that the large school still runs after a failure in
    // the normal one; the other way round, short-circuiting would skip it.
    bool ok = true;
    if (normal)
        ok = Corre(CDemoSchool::ESize::Normal, "normal") && ok;
    if (grande)
        ok = Corre(CDemoSchool::ESize::Large, "large") && ok;
    return ok ? 0 : 1;
}
