#include "optim/search/DeterministicAlgo.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/NeutralWalk.h"
#include "optim/search/OptimizaExecucao.h"
#include "optim/search/OptimizaObserver.h"

#include "LogObserver.h"

#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ParamOptimizacao.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "store/GravaDocentesDaDisciplina.h"
#include "store/StoreFixture.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Posicoes = std::vector<std::pair<int, int>>;

// Two classes sharing teacher 1 (MAT): 7A as in the store fixture, 7B with MAT 2+1 and POR 1.
class ColocacaoTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
        Atribuicao("7B", "MAT", {2, 1});
        Atribuicao("7B", "POR", {1});
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, "7B", "MAT", "Teo", 0, 1, 100});
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, "7B", "POR", "Teo", 0, 2, 100});
    }

    static Posicoes PosicoesDe(const TabHora& tab) {
        Posicoes p;
        for (const Modulo* m : tab.GetSolucao()->GetModulos())
            p.emplace_back(m->GetDia(), m->GetHora());
        return p;
    }
    static int PorColocar(const TabHora& tab) {
        int n = 0;
        for (const Modulo* m : tab.GetSolucao()->GetModulos())
            n += m->IsColocado() ? 0 : 1;
        return n;
    }
    // Every weight off but the ones given.
    static void SoPesos(TabHora& tab, std::initializer_list<std::pair<int, int>> pesos) {
        for (int i = 0; i < ParamOptimizacao::NumCriterios; ++i)
            tab.GetParametros().SetPeso(i, 0);
        for (const auto& [criterio, peso] : pesos)
            tab.GetParametros().SetPeso(criterio, peso);
    }
    // The whole cost (in tenths) of the store's current solution.
    static int CustoSolucao(TabHora* tab) {
        CHorarioModulosPop pop(1, tab);
        CHorarioModulos::Valores v{};
        return pop.GetCandidato(0)->CalculaCusto(v, -1);
    }
    // The candidate's stored cost against a whole recomputation.
    static void CustoVerdadeiro(CHorarioModulos& cand, int desvio) {
        EXPECT_EQ(desvio, 0);
        CHorarioModulos::Valores v{};
        EXPECT_EQ(cand.GetCusto(), cand.CalculaCusto(v, -1));
    }

    // One run in a run document over the current solution; the log it wrote.
    template <class Inicio>
    QString Corre(TabHora* tab, const CAlgoritmoParam* bloco, uint32_t semente, Inicio inicio,
                  std::function<void(COptimiza*)> depois = nullptr) {
        LogObserver obs;
        COptimizaExecucao exec(&obs);
        exec.Init(tab, bloco, COptimizaExecucao::EOrigem::SolucaoCorrente);
        exec.SetSemente(semente);
        EXPECT_TRUE(inicio(exec));
        exec.WaitFim();
        EXPECT_FALSE(exec.GetOptimizador()->IsFalhada());
        if (depois)
            depois(exec.GetOptimizador());
        return obs.Log();
    }
    QString ColocacaoInicial(TabHora* tab, uint32_t semente = 11) {
        return Corre(
            tab, nullptr, semente, [](COptimizaExecucao& e) { return e.StartColocacaoInicial(); },
            [](COptimiza* o) {
                auto* d = dynamic_cast<CDeterministicAlgo*>(o);
                ASSERT_NE(d, nullptr);
                CustoVerdadeiro(*d->GetCandidato(), d->GetDesvioCusto());
            });
    }
    QString HillClimbing(TabHora* tab, const CHCParam& p, std::function<void(COptimiza*)> depois = nullptr) {
        return Corre(
            tab, &p, 5, [](COptimizaExecucao& e) { return e.StartHillClimbing(); },
            [&](COptimiza* o) {
                auto* h = dynamic_cast<CPesquisaLocal*>(o);
                ASSERT_NE(h, nullptr);
                CustoVerdadeiro(*h->GetCandidato(), h->GetDesvioCusto());
                if (depois)
                    depois(o);
            });
    }
    static CHCParam Bloco(int metodo, int procedimento) {
        CHCParam p;
        p.m_nMetodo = metodo;
        p.m_nIterIniciais = 0;
        p.AddProcedimento(procedimento);
        p.m_nVizinhos = 10;
        return p;
    }
};

} // namespace

TEST_F(ColocacaoTest, InitialPlacementPlacesEveryModuleAndLogsThePhasesInOrder) {
    auto tab = Abre();
    ASSERT_GT(PorColocar(*tab), 0);
    const QString log = ColocacaoInicial(tab.get());
    EXPECT_EQ(PorColocar(*tab), 0);
    const qsizetype cabecalho = log.indexOf(QStringLiteral("-------------------- Colocação Inicial"));
    const qsizetype fase1 = log.indexOf(QStringLiteral("Colocação Inicial:  1ª Fase"));
    const qsizetype fase2 = log.indexOf(QStringLiteral("Colocação Inicial:  2ª Fase"));
    const qsizetype fim = log.indexOf(QStringLiteral("Fim da Colocação"));
    EXPECT_EQ(cabecalho, 0) << log.toStdString();
    EXPECT_LT(cabecalho, fase1);
    EXPECT_LT(fase1, fase2);
    EXPECT_LT(fase2, fim);
    EXPECT_TRUE(log.contains(QStringLiteral("Totais:")));
}

TEST_F(ColocacaoTest, TheSameSeedGivesTheSamePositions) {
    auto tab = Abre();
    ColocacaoInicial(tab.get(), 1234);
    const Posicoes primeira = PosicoesDe(*tab);
    tab->RecarregaAulas();
    ASSERT_GT(PorColocar(*tab), 0);
    ColocacaoInicial(tab.get(), 1234);
    EXPECT_EQ(PosicoesDe(*tab), primeira);
}

TEST_F(ColocacaoTest, IncrementalPlacement) {
    auto tab = Abre();
    TurmaHorario* turma = tab->GetSolucao()->FindTurmaHorario(QStringLiteral("7A"));
    ASSERT_NE(turma, nullptr);
    tab->GetParametros().SetTurmaIncremental(turma);
    auto incremental = [&] {
        return Corre(tab.get(), nullptr, 3,
                     [](COptimizaExecucao& e) { return e.StartColocacaoIncremental(); });
    };

    // The missing lessons of 7A are placed with their progress; 7B is left alone.
    QString log = incremental();
    EXPECT_EQ(turma->CountModulosPorColocar(), 0);
    EXPECT_GT(tab->GetSolucao()->FindTurmaHorario(QStringLiteral("7B"))->CountModulosPorColocar(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("0% "))) << log.toStdString();

    // With nothing left to place only the header and the end are written.
    log = incremental();
    EXPECT_TRUE(
        log.startsWith(QStringLiteral("-------------------- Colocação Incremental --------------------\r\n")))
        << log.toStdString();
    const qsizetype fim =
        log.indexOf(QStringLiteral("\r\n-----------------------------------------\r\nFim da Colocação"));
    EXPECT_EQ(fim,
              QStringLiteral("-------------------- Colocação Incremental --------------------\r\n").size())
        << log.toStdString();
}

// A teacher tied to the term only by a service and given 7A's POR after the load: "Incremental..."
// keeps his lessons off his stored forbidden hours (every day but Friday), as it does for a
// teacher loaded with classes.
TEST_F(ColocacaoTest, IncrementalPlacementAvoidsTheStoredForbiddenHoursOfATeacherWithOnlyAService) {
    Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
          {3, "CD", "Carla Dias", "C", 22.0});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 3, 1, 2.0});
    for (int d = 1; d <= 4; ++d)
        for (int h = 1; h <= 6; ++h)
            Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 3, d, h, 0});
    auto tab = Abre();
    TurmaHorario* turma = tab->GetSolucao()->FindTurmaHorario(QStringLiteral("7A"));
    ASSERT_TRUE(GravaDocentesDaDisciplina(tab.get(), turma, QStringLiteral("POR (T)"), {3}));
    tab->RecarregaAulas();
    tab->GetParametros().SetTurmaIncremental(turma);
    Corre(tab.get(), nullptr, 3, [](COptimizaExecucao& e) { return e.StartColocacaoIncremental(); });
    // One lesson of a subject a day: the second has nowhere to go.
    int colocadas = 0;
    for (const Modulo* m : turma->GetModulos()) {
        if (m->GetDiscAtrib()->GetSiglaDisciplina() != QLatin1String("POR") || !m->IsColocado())
            continue;
        ++colocadas;
        EXPECT_EQ(m->GetDia(), 5);
    }
    EXPECT_EQ(colocadas, 1);
}

TEST_F(ColocacaoTest, DescentTakesAFirstMoveOfNoChangeAndStops) {
    auto tab = Abre();
    ColocacaoInicial(tab.get());
    // Without weights every move keeps the cost at 0.
    SoPesos(*tab, {});
    const Posicoes antes = PosicoesDe(*tab);
    const CHCParam p = Bloco(CHCParam::METODO_ALEATORIO_DESCIDA, CHorarioModulosUtil::GeraSolucaoAleatoriaId);
    const QString log = HillClimbing(
        tab.get(), p, [](COptimiza* o) { EXPECT_EQ(dynamic_cast<CHillClimbing*>(o)->GetIteracoes(), 1); });
    EXPECT_EQ(log.count(QStringLiteral("Iteração: ")), 1) << log.toStdString();
    EXPECT_NE(PosicoesDe(*tab), antes);
}

// Each method, started from the term's stored lessons (none placed), writes back a timetable that
// costs less than the one it started from, and its running cost is the whole recount
// (HillClimbing checks it).
TEST_F(ColocacaoTest, DescentsLowerTheCostAndKeepItTrue) {
    for (int metodo = CHCParam::METODO_ALEATORIO_DESCIDA; metodo <= CHCParam::METODO_ALEATORIO; ++metodo) {
        SCOPED_TRACE(metodo);
        auto tab = Abre();
        const int antes = CustoSolucao(tab.get());
        CHCParam p = Bloco(metodo, CHorarioModulosUtil::GeraVizinhoTurmaId);
        p.m_nIterIniciais = 20;
        p.m_nIterSemMelhoriaHC = 5;
        p.m_nArranques = metodo == CHCParam::METODO_MULTI_ARRANQUE ? 2 : 0;
        p.m_bContaAvaliacoes = metodo == CHCParam::METODO_ALEATORIO;
        HillClimbing(tab.get(), p);
        EXPECT_LT(CustoSolucao(tab.get()), antes);
    }
}

TEST_F(ColocacaoTest, RunsThatEndWithoutSearching) {
    auto tab = Abre();
    ColocacaoInicial(tab.get());
    const Posicoes antes = PosicoesDe(*tab);
    struct Caso {
        const char* nome;
        int metodo;
        int arranques;
    };
    // Negative restarts: no walk and no descent. An unknown method: nothing, instead of a search
    // that only an interruption would end.
    for (const Caso& c : {Caso{"arranques negativos", CHCParam::METODO_MULTI_ARRANQUE, -1},
                          Caso{"método 0", 0, 0}, Caso{"método 7", 7, 0}}) {
        SCOPED_TRACE(c.nome);
        CHCParam p = Bloco(c.metodo, CHorarioModulosUtil::GeraSolucaoAleatoriaId);
        p.m_nIterIniciais = 50;
        p.m_nArranques = c.arranques;
        const QString log =
            Corre(tab.get(), &p, 5, [](COptimizaExecucao& e) { return e.StartHillClimbing(); });
        EXPECT_FALSE(log.contains(QStringLiteral("Iteração: ")));
        EXPECT_TRUE(log.contains(QStringLiteral("Fim da Colocação")));
        EXPECT_EQ(PosicoesDe(*tab), antes);
    }
}

TEST_F(ColocacaoTest, RandomMethodBoundByEvaluationsEndsWithoutEvaluations) {
    auto tab = Abre();
    ColocacaoInicial(tab.get());
    CHCParam p = Bloco(CHCParam::METODO_ALEATORIO, CHorarioModulosUtil::GeraSolucaoAleatoriaId);
    p.m_bContaAvaliacoes = true;
    p.m_nIterSemMelhoriaHC = 1000000;
    // Random moves without their cost count no evaluation at all.
    p.m_bCalculaCusto = false;
    Corre(
        tab.get(), &p, 5, [](COptimizaExecucao& e) { return e.StartHillClimbing(); },
        [](COptimiza* o) {
            auto* h = dynamic_cast<CHillClimbing*>(o);
            EXPECT_LT(h->GetIteracoes(), 1000);
            // Moves taken without their cost still leave the true cost stored at the end.
            CHorarioModulos::Valores v{};
            EXPECT_EQ(h->GetCandidato()->GetCusto(), h->GetCandidato()->CalculaCusto(v, -1));
        });
}

TEST_F(ColocacaoTest, NeutralWalkKeepsTheCostAndMovesAway) {
    // No room anywhere: every placed lesson lacks one, a cost that moving a lesson keeps.
    Exec("DELETE FROM Salas");
    auto tab = Abre();
    SoPesos(*tab, {{ParamOptimizacao::PesoTurmaAulasSemSala, 5}});
    ColocacaoInicial(tab.get());
    ASSERT_EQ(PorColocar(*tab), 0);
    CHCParam p = Bloco(CHCParam::METODO_NEUTRAL_WALK, CHorarioModulosUtil::GeraSolucaoAleatoriaId);
    p.m_dPercentagemNeutralidade = 0.0;
    p.m_nVizinhos = 30;
    const Posicoes antes = PosicoesDe(*tab);
    int custoInicial = -1;
    {
        CHorarioModulosPop pop(1, tab.get());
        CHorarioModulos::Valores v{};
        custoInicial = pop.GetCandidato(0)->CalculaCusto(v, -1);
    }
    ASSERT_GT(custoInicial, 0);
    HillClimbing(tab.get(), p, [&](COptimiza* o) {
        auto* w = dynamic_cast<CNeutralWalk*>(o);
        ASSERT_NE(w, nullptr);
        CHorarioModulos& cand = *w->GetCandidato();
        // Only moves of no cost change were kept, each taking the walk one module further.
        EXPECT_EQ(cand.GetCusto(), custoInicial);
        EXPECT_EQ(w->GetDistancia(), cand.GetNumModulos());
        EXPECT_EQ(PorColocar(*tab), 0);
    });
    EXPECT_NE(PosicoesDe(*tab), antes);
}
