/*
 * These tests check the tabu search at two levels. The first tests drive its rules by hand on a
 * small school of four modules: they record a move, then ask whether another move is forbidden or
 * which entry of a list gets chosen. The later ones run the whole search on a demo school with a
 * fixed seed and check the limits, the log and the cost of the best solution. In the hand-driven
 * tests a mark has to be recorded before it is queried, and it stays in the search object, so
 * cases that must not affect each other each build their own school.
 */
#include "optim/search/TabuSearch.h"

#include "EscolaDemoFixture.h"
#include "LogObserver.h"
#include "optim/candidato/AlgorithmMove.h"
#include "optim/candidato/CandidatoFixture.h"
#include "optim/candidato/PosicaoModulo.h"
#include "optim/search/OptimizaExecucao.h"

#include <QRegularExpression>

namespace {

// Four modules at day 1, hours 1 to 4.
struct EscolaTS {
    // The modules are placed before the search is built, because Movimento later looks them up by
    // index in the search's current solution. The search gets the address of param, so tests can
    // still change the tenure or the rule after construction.
    EscolaTS() {
        for (int h = 1; h <= 4; ++h)
            e.AddModulo(e.disc, 1, h, 1);
        e.escola.solucao->SetParametros(e.escola.tab.GetParametros());
        param.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
        param.m_nCriterioTabu = 1;
        ts = std::make_unique<CTabuSearch>(&e.escola.tab, &param, 0);
    }
    // A move of module m to (dia, hora) with a slot shift.
    CAlgorithmMove Movimento(std::initializer_list<std::tuple<int, int, int, int>> entradas, int delta = 0,
                             bool igual = false) const {
        // Each entry starts from a copy of the module's current position, so building a move
        // leaves the solution as it was. The shift and the cost delta are taken as given, not
        // worked out from day and hour, so callers must supply consistent ones: with 8 slots a
        // day, going from day 1 hour 1 to day 3 hour 5 is 2 * 8 + 4 = 20.
        CAlgorithmMove mov;
        for (auto [m, dia, hora, desl] : entradas) {
            CPosicaoModulo p(*ts->GetCorrente()->GetPosicao(m));
            p.SetPosicao(dia, hora);
            mov.AddPosicao(p, m, desl);
        }
        mov.m_DeltaCusto = delta;
        mov.m_bIgual = igual;
        return mov;
    }
    // The search is declared last and so destroyed first, while the school and the parameters it
    // was given by address still exist.
    CandidatoEscola e{5, 8};
    CTSParam param;
    std::unique_ptr<CTabuSearch> ts;
};

TEST(TabuSearch, TabuRulesTable) {
    struct Caso {
        // A mark made at iteration 3 with tenure 5 covers iteration 4 but not 9, which is past 3 +
        // 5 = 8. Tenure 0 covers the marking iteration alone.
        int regra, tenure, iteracaoMarca;
        // the move recorded and the move tested: entries (module, day, hour, shift)
        std::vector<std::tuple<int, int, int, int>> marcado, testado;
        int iteracao;
        bool tabu;
    };
    using E = std::tuple<int, int, int, int>;
    const Caso casos[] = {
        // Rules 1 and 2: the way back is forbidden, the same way is not.
        {1, 5, 3, {E{0, 2, 1, 8}}, {E{0, 1, 1, -8}}, 4, true},
        {1, 5, 3, {E{0, 2, 1, 8}}, {E{0, 3, 1, 8}}, 4, false},
        {1, 5, 3, {E{0, 2, 1, 8}}, {E{0, 1, 1, -8}, E{1, 1, 6, 4}}, 4, false}, // not every entry
        {2, 5, 3, {E{0, 2, 1, 8}}, {E{0, 1, 1, -8}, E{1, 1, 6, 4}}, 4, true},  // some entry
        {1, 5, 3, {E{0, 2, 1, 8}}, {E{0, 1, 1, -8}}, 9, false},                // tenure over
        {1, 0, 3, {E{0, 2, 1, 8}}, {E{0, 1, 1, -8}}, 3, true},                 // tenure 0: same iteration
        {1, 0, 3, {E{0, 2, 1, 8}}, {E{0, 1, 1, -8}}, 4, false},
        // Rules 3 and 4: the module may not move at all.
        {3, 5, 3, {E{0, 2, 1, 8}}, {E{0, 3, 5, 20}}, 4, true},
        {3, 5, 3, {E{0, 2, 1, 8}}, {E{0, 3, 5, 20}, E{2, 2, 2, 8}}, 4, false},
        {4, 5, 3, {E{0, 2, 1, 8}}, {E{0, 3, 5, 20}, E{2, 2, 2, 8}}, 4, true},
        // Rule 5: the module may not go back to the slot it left.
        {5, 5, 3, {E{0, 2, 1, 8}}, {E{0, 1, 1, 0}}, 4, true},
        {5, 5, 3, {E{0, 2, 1, 8}}, {E{0, 1, 2, 0}}, 4, false},
        {5, 5, 3, {E{0, 2, 1, 8}}, {E{1, 1, 1, 0}}, 4, false},
        // Empty moves: tabu under rules 1 and 3 only.
        {1, 5, 3, {}, {}, 4, true},
        {2, 5, 3, {}, {}, 4, false},
        {3, 5, 3, {}, {}, 4, true},
        {4, 5, 3, {}, {}, 4, false},
        {5, 5, 3, {}, {}, 4, false},
        {6, 5, 3, {}, {}, 4, false},
    };
    for (const Caso& c : casos) {
        EscolaTS s;
        s.param.m_nIterMax = c.tenure;
        CAlgorithmMove marcado;
        // Moves are joined from single entries, so an empty list gives a move with no entries.
        for (auto [m, d, h, x] : c.marcado)
            marcado.Append(s.Movimento({E{m, d, h, x}}));
        CAlgorithmMove testado;
        for (auto [m, d, h, x] : c.testado)
            testado.Append(s.Movimento({E{m, d, h, x}}));
        s.ts->MarcaTabu(marcado, c.regra, c.iteracaoMarca);
        EXPECT_EQ(s.ts->IsTabu(testado, c.regra, c.iteracao), c.tabu)
            << "regra " << c.regra << " tenure " << c.tenure << " entradas " << testado.GetNumEntradas();
    }
}

// Rule 6 depends on the id of the module's subject. With 1000, beyond the four modules, marking
// has no effect and the query answers false; with id 2 the same pair of moves is tabu.
TEST(TabuSearch, SubjectKeyOutsideTheModulesNeitherRecordsNorForbids) {
    EscolaTS s;
    s.param.m_nIterMax = 5;
    Modulo* m = s.ts->GetCorrente()->GetPosicao(0)->GetModulo();
    m->SetId(1000);
    s.ts->MarcaTabu(s.Movimento({{0, 2, 1, 8}}), 6, 3);
    EXPECT_FALSE(s.ts->IsTabu(s.Movimento({{0, 1, 1, 0}}), 6, 4));
    m->SetId(2);
    s.ts->MarcaTabu(s.Movimento({{0, 2, 1, 8}}), 6, 3);
    EXPECT_TRUE(s.ts->IsTabu(s.Movimento({{0, 1, 1, 0}}), 6, 4));
}

TEST(TabuSearch, ChoiceTakesAspirationAndSkipsFlaggedMoves) {
    // Returned by pointer because the search holds addresses inside the struct, which must not
    // move.
    auto escola = [] {
        auto s = std::make_unique<EscolaTS>();
        s->param.m_nIterMax = 5;
        s->param.m_nCriterioTabu = 3;
        s->ts->MarcaTabu(s->Movimento({{0, 2, 1, 8}}), 3, 1); // module 0 may not move
        return s;
    };
    struct Caso {
        // Deltas are added to the cost of 100 and compared with the best, 95: -10 gives 90 and
        // lifts the ban, while -2 gives 98 and does not.
        int deltaTabu, deltaIgual, deltaLivre;
        int escolhido;
    };
    // Cost 100, best 95; list: tabu move of module 0, flagged move of 1, free move of 2.
    const Caso casos[] = {
        {-10, 1, 2, 0}, // tabu but below the best: aspiration
        {1, 2, 3, 2},   // tabu skipped, flagged skipped
        {1, -20, 3, 1}, // flagged but below the best
        {-2, -1, 3, 2}, // 98 and 99 are not below 95
    };
    for (const Caso& c : casos) {
        // Choosing a move also marks it, so a shared school would carry bans from one case into
        // the next.
        auto es = escola();
        EscolaTS& s = *es;
        CHorarioModulosUtil::ListaMovimentos lista;
        lista.push_back(s.Movimento({{0, 3, 1, 16}}, c.deltaTabu));
        lista.push_back(s.Movimento({{1, 3, 2, 16}}, c.deltaIgual, true));
        lista.push_back(s.Movimento({{2, 3, 3, 16}}, c.deltaLivre));
        EXPECT_EQ(s.ts->EscolheMovimento(lista, 100, 95, 3, 2), c.escolhido);
    }
    auto es = escola();
    EscolaTS& s = *es;
    CHorarioModulosUtil::ListaMovimentos proibidos;
    proibidos.push_back(s.Movimento({{0, 3, 1, 16}}, 1));
    proibidos.push_back(s.Movimento({{1, 3, 2, 16}}, 1, true));
    // Both moves would cost 101, so neither gets past its ban and the result is -1 instead of an
    // index.
    EXPECT_EQ(s.ts->EscolheMovimento(proibidos, 100, 95, 3, 2), -1);
    // A move taken is recorded: module 2 is now forbidden too.
    CHorarioModulosUtil::ListaMovimentos livre;
    livre.push_back(s.Movimento({{2, 3, 3, 16}}, 3));
    EXPECT_EQ(s.ts->EscolheMovimento(livre, 100, 95, 3, 2), 0);
    EXPECT_TRUE(s.ts->IsTabu(s.Movimento({{2, 4, 3, 16}}), 3, 3));
}

TEST(TabuSearch, RefusesWithoutRuleOrProcedure) {
    CTSParam p;
    p.AddProcedimento(5);
    p.m_nCriterioTabu = -1;
    // An empty text means the parameters are accepted. Rule 6 stays set for the last check, so
    // only the missing procedure can cause that refusal.
    EXPECT_FALSE(CTabuSearch::ValidaParametros(p).isEmpty());
    p.m_nCriterioTabu = 7;
    EXPECT_FALSE(CTabuSearch::ValidaParametros(p).isEmpty());
    p.m_nCriterioTabu = 6;
    EXPECT_TRUE(CTabuSearch::ValidaParametros(p).isEmpty());
    p.LimpaProcedimentos();
    EXPECT_FALSE(CTabuSearch::ValidaParametros(p).isEmpty());
}

// Here m_nIterMax is the tabu tenure, not the length of the run, which m_nTotalIteracoes limits.
CTSParam ParamDemo() {
    CTSParam p;
    p.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
    p.m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoria1Id;
    p.m_nIterIniciais = 20;
    p.m_nVizinhos = 10;
    p.m_nCriterioTabu = 4;
    p.m_nIterMax = 7;
    p.m_nCiclos = 2;
    p.m_nCiclosSemMelhoria = 15;
    p.m_nTotalIteracoes = 60;
    return p;
}

TEST(TabuSearch, ZeroCyclesMakesOneRestartPassOnly) {
    EscolaDemo demo;
    CTSParam p = ParamDemo();
    p.m_nCiclos = 0;
    CTabuSearch ts(demo.tab.get(), &p, 1);
    ts.SetSemente(5);
    ts.Start();
    ts.WaitFimExecucao();
    ASSERT_FALSE(ts.IsFalhada());
    EXPECT_EQ(ts.GetIteracoesFeitas(), 0);
    EXPECT_EQ(ts.GetCiclo(), 1);
    // The best may equal the current solution but never cost more.
    EXPECT_LE(ts.GetMelhor().GetCusto(), ts.GetCorrente()->GetCusto());
    EscolaDemo::VerificaSolucao(demo.tab.get());
}

TEST(TabuSearch, RunLogsProgressKeepsCostTrueAndEndsByItsLimits) {
    EscolaDemo demo;
    LogObserver registo;
    COptimizaExecucao exec(&registo);
    CTSParam p = ParamDemo();
    exec.Init(demo.tab.get(), &p, COptimizaExecucao::EOrigem::SolucaoCorrente);
    exec.SetSemente(9);
    // The factory hands ownership over to the execution and keeps only this raw pointer, so it
    // must be used while exec is alive.
    CTabuSearch* ts = nullptr;
    ASSERT_TRUE(exec.Start(
        [&ts](TabHora* t, CRegistoExecucao* o) {
            auto r = std::make_unique<CTabuSearch>(t, o);
            ts = r.get();
            return r;
        },
        QStringLiteral("Tabu Search"), false, 0));
    exec.WaitFim();
    ASSERT_NE(ts, nullptr);
    EXPECT_FALSE(ts->IsFalhada());
    // One iteration above the limit of 60 is tolerated.
    EXPECT_LE(ts->GetIteracoesFeitas(), 61);
    EXPECT_GT(ts->GetIteracoesFeitas(), 0);
    const QRegularExpression linha(QStringLiteral(
        "Iteração: 1, Melhor Custo: \\d+\\.\\d\\d, Custo: \\d+\\.\\d\\d, Custo Médio: \\d+\\.\\d\\d, "
        "Aulas Colocadas: \\d+, Nº Vizinhos Diferentes: \\d+\n"));
    EXPECT_TRUE(linha.match(registo.Log()).hasMatch()) << registo.Log().left(3000).toStdString();
    const CHorarioModulos& melhor = ts->GetMelhor();
    // The cost is recomputed in full on a copy and must match the stored cost and values exactly,
    // which would expose any drift built up during the run.
    CHorarioModulos copia(melhor);
    CHorarioModulos::Valores v;
    EXPECT_EQ(melhor.GetCusto(), copia.CalculaCusto(v, -1));
    EXPECT_EQ(melhor.GetValores(), v);
    EscolaDemo::VerificaSolucao(demo.tab.get());
}

} // namespace
