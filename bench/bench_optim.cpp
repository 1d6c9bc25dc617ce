// The optimiser's model on the demo school: building the candidate, whole and
// one-module evaluations, move evaluation, the neighbourhood procedures,
// greedy placement and the heap allocations of the hot loop. Ends with a
// check that the stored cost is true and every placed module is feasible.
#include "BenchComum.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "store/TabHora.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

using Relogio = std::chrono::steady_clock;
double Segundos(Relogio::time_point inicio) {
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

void Linha(const char* escola, const char* figura, double valor, const char* unidade) {
    std::printf("%-7s %-48s %14.3f %s\n", escola, figura, valor, unidade);
}

bool Corre(CDemoSchool::ESize tamanho, const char* nome) {
    QTemporaryDir dir;
    const QString caminho = CriaEscolaDemo(tamanho, dir, nome);
    if (caminho.isEmpty())
        return false;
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

    CHorarioModulos::Valores v;
    const int reps = 20;
    t0 = Relogio::now();
    for (int i = 0; i < reps; ++i)
        c.SetCusto(c.CalculaCusto(c.GetValores(), -1));
    Linha(nome, "whole-cost evaluation", Segundos(t0) * 1e3 / reps, "ms");

    t0 = Relogio::now();
    long long n1 = 0;
    while (Segundos(t0) < 0.5) {
        for (int m = 0; m < N; ++m, ++n1)
            c.CalculaCusto(v, m);
    }
    Linha(nome, "one-module cost evaluations", n1 / Segundos(t0), "/s");

    CGeradorAleatorio rnd(20240916);
    CHorarioModulosUtil util(nullptr, &c, c.GetNumDias(), c.GetNumHoras(), &rnd);
    c.SetCustoSecundario(c.CalculaCustoSecundario(-1));

    t0 = Relogio::now();
    long long nav = 0;
    while (Segundos(t0) < 0.5) {
        for (int m = 0; m < N; ++m, ++nav) {
            const int marca = c.GetNumUndo();
            util.AvaliaMovimento(c, m, c.GetDia(m), c.GetPrimeiraHora(m), v, false);
            if (c.GetNumUndo() > marca)
                c.UndoMoves(c.GetNumUndo() - marca);
        }
    }
    Linha(nome, "AvaliaMovimento", nav / Segundos(t0), "/s");

    std::vector<int> modulos;
    c.OrdenaModulos(modulos);
    for (int nViz : {1, 20}) {
        for (int id = 0; id < CHorarioModulosUtil::NumProcedimentos; ++id) {
            CParamVizinhanca param;
            param.procedimentos = {id};
            param.nVizinhos = nViz;
            CHorarioModulosUtil::ListaMovimentos lista;
            lista.reserve(static_cast<size_t>(nViz) + 1);
            t0 = Relogio::now();
            long long passos = 0;
            const double limite = id >= 10 && id <= 12 ? 1.0 : 0.3;
            while (Segundos(t0) < limite) {
                lista.clear();
                util.GeraVizinhanca(c, param, modulos, lista, -1, 0);
                ++passos;
            }
            // A list-filling procedure evaluates many moves per call.
            char figura[64];
            std::snprintf(figura, sizeof figura, "procedure %2d n=%-2d neighbourhoods", id, nViz);
            Linha(nome, figura, passos / Segundos(t0), "/s");
        }
    }

    // Heap allocations of the hot loop: steps of procedure 0 with n = 1, once warm.
    {
        CParamVizinhanca param;
        param.procedimentos = {0};
        CHorarioModulosUtil::ListaMovimentos lista;
        lista.reserve(4);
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
        const long long antes2 = g_Alocacoes.load();
        for (int i = 0; i < passos; ++i) {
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
        c.DesColoca(m);
        c.ClearSala(m);
    }
    t0 = Relogio::now();
    const int restam = util.ColocaModulosPorColocar(c);
    Linha(nome, "greedy placement from all unplaced", Segundos(t0) * 1e3, "ms");
    Linha(nome, "modules left unplaced", restam, "");
    int tempos = 0;
    for (int m = 0; m < N; ++m)
        tempos += c.GetTemposPorColocar(m);
    Linha(nome, "time units left unplaced", tempos, "");
    Linha(nome, "cost after greedy placement", c.GetCusto() / 10.0, "");

    // Checks.
    bool ok = c.GetCusto() == c.CalculaCusto(v, -1);
    const int inviaveis = ContaModulosInviaveis(c);
    std::printf("%-7s check: stored cost %s whole recomputation; %d placed modules fail IsColocavel\n", nome,
                ok ? "equals" : "DIFFERS FROM", inviaveis);
    return ok && inviaveis == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool ok = Corre(CDemoSchool::ESize::Normal, "normal");
    ok = Corre(CDemoSchool::ESize::Large, "large") && ok;
    return ok ? 0 : 1;
}
