#include "optim/candidato/HorarioModulosUtil.h"

#include "model/solucao/Modulo.h"
#include "optim/candidato/CandidatoFixture.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "support/RecordingMessageHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

using P = ParamOptimizacao;

// Two classes on a 5 x 8 week, three teachers and three rooms. Every
// module may start at every hour where its block fits, so the candidate's
// hard-criterion tests alone decide where it can go.
class UtilFixture : public ::testing::Test {
protected:
    void SetUp() override {
        e = std::make_unique<EscolaArmazem>(5, 8);
        r1 = e->AddSala(QStringLiteral("R1"));
        r2 = e->AddSala(QStringLiteral("R2"));
        r3 = e->AddSala(QStringLiteral("R3"));
        ProfessorHorario* p1 = e->AddProfessor(1, QStringLiteral("P1"));
        ProfessorHorario* p2 = e->AddProfessor(2, QStringLiteral("P2"));
        ProfessorHorario* p3 = e->AddProfessor(3, QStringLiteral("P3"));
        t1 = e->AddTurma(QStringLiteral("7A"));
        t2 = e->AddTurma(QStringLiteral("7B"));
        mat1 = e->AddDisc(t1, QStringLiteral("MAT"), 1, 0, 0, 0.0, {1, 1, 2}, {p1});
        por1 = e->AddDisc(t1, QStringLiteral("POR"), 1, 0, 0, 0.0, {1, 1, 1}, {p2});
        ing1 = e->AddDisc(t1, QStringLiteral("ING"), 1, 0, 0, 0.0, {2}, {p3});
        mat2 = e->AddDisc(t2, QStringLiteral("MAT"), 1, 0, 0, 0.0, {1, 1, 2}, {p1});
        por2 = e->AddDisc(t2, QStringLiteral("POR"), 1, 0, 0, 0.0, {1, 2}, {p2});
    }

    // Builds the modules, their positions and the candidate.
    void Constroi() {
        e->solucao->Build();
        for (Modulo* m : e->solucao->GetModulos()) {
            for (int d = 1; d <= e->dias; ++d)
                for (int h = 1; h + m->GetDuracao() - 1 <= e->horas; ++h)
                    m->AddPosicaoPossivel(d, h);
        }
        pop = std::make_unique<CHorarioModulosPop>(1, &e->tab);
        c = pop->GetCandidato(0);
        util = std::make_unique<CHorarioModulosUtil>(nullptr, c, e->dias, e->horas, &rnd);
    }

    int IndiceDe(const DiscAtrib* disc, int k = 0) const {
        for (int i = 0; i < c->GetNumModulos(); ++i) {
            if (c->GetPosicao(i)->GetModulo()->GetDiscAtrib() == disc && k-- == 0)
                return i;
        }
        return -1;
    }

    // The stored cost and values against a whole evaluation.
    void ConfereCusto() {
        CHorarioModulos::Valores v;
        ASSERT_EQ(c->GetCusto(), c->CalculaCusto(v, -1));
        ASSERT_EQ(c->GetValores(), v);
        ASSERT_EQ(c->GetCustoSecundario(), c->CalculaCustoSecundario(-1));
    }

    ScopedMessageRecorder recorder;
    std::unique_ptr<EscolaArmazem> e;
    SalaHorario *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
    TurmaHorario *t1 = nullptr, *t2 = nullptr;
    DiscAtrib *mat1 = nullptr, *por1 = nullptr, *ing1 = nullptr, *mat2 = nullptr, *por2 = nullptr;
    std::unique_ptr<CHorarioModulosPop> pop;
    CHorarioModulos* c = nullptr;
    CGeradorAleatorio rnd{12345};
    std::unique_ptr<CHorarioModulosUtil> util;
};

} // namespace

TEST_F(UtilFixture, GreedyPlacementPlacesEveryModuleOfAFeasibleSchool) {
    Constroi();
    ASSERT_GT(c->GetNumModulos(), 0);
    std::vector<int> porColocar;
    c->GetModulosPorColocar(porColocar);
    ASSERT_EQ(static_cast<int>(porColocar.size()), c->GetNumModulos());
    EXPECT_EQ(util->ColocaModulosPorColocar(*c), 0);
    for (int i = 0; i < c->GetNumModulos(); ++i)
        EXPECT_TRUE(c->IsColocado(i)) << i;
    ConfereCusto();
    EXPECT_EQ(c->GetNumUndo(), 0);
    // Nothing left: a second call only recomputes.
    EXPECT_EQ(util->ColocaModulosPorColocar(*c), 0);
    ConfereCusto();
}

TEST_F(UtilFixture, NeighbourhoodOfProcedureZeroLeavesTheCandidateAsItWas) {
    Constroi();
    util->ColocaModulosPorColocar(*c);
    CParamVizinhanca param;
    param.procedimentos = {CHorarioModulosUtil::GeraSolucaoAleatoriaId};
    std::vector<int> modulos;
    c->OrdenaModulos(modulos);
    int colhidos = 0;
    for (int passo = 0; passo < 200; ++passo) {
        std::vector<QPoint> antes;
        std::vector<SalaHorario*> salas;
        for (int i = 0; i < c->GetNumPosicoes(); ++i) {
            antes.emplace_back(c->GetDia(i), c->GetPrimeiraHora(i));
            salas.push_back(c->GetPosicao(i)->GetSala());
        }
        const int custo = c->GetCusto();
        const auto valores = c->GetValores();
        const auto secundario = c->GetCustoSecundario();
        CHorarioModulosUtil::ListaMovimentos lista;
        util->GeraVizinhanca(*c, param, modulos, lista, -1, 0);
        ASSERT_LE(lista.size(), 1u);
        colhidos += static_cast<int>(lista.size());
        for (int i = 0; i < c->GetNumPosicoes(); ++i) {
            ASSERT_EQ(QPoint(c->GetDia(i), c->GetPrimeiraHora(i)), antes[static_cast<size_t>(i)]);
        }
        ASSERT_EQ(c->GetCusto(), custo);
        ASSERT_EQ(c->GetValores(), valores);
        ASSERT_EQ(c->GetCustoSecundario(), secundario);
        ASSERT_EQ(c->GetNumUndo(), 0);
        ConfereCusto();
        // The move's delta is the change a whole evaluation sees once it is applied.
        if (!lista.empty()) {
            const CAlgorithmMove& mv = lista.front();
            c->AplicaMovimento(mv);
            CHorarioModulos::Valores v;
            ASSERT_EQ(c->CalculaCusto(v, -1), custo + mv.m_DeltaCusto);
            ASSERT_EQ(c->CalculaCustoSecundario(-1), secundario + mv.m_DeltaSecundario);
            c->UndoMoves(0);
            ConfereCusto();
        }
    }
    EXPECT_GT(colhidos, 0);
}

TEST_F(UtilFixture, HillClimbingKeepsTheStoredCostTrueAndTheHardRulesKept) {
    Constroi();
    ASSERT_EQ(util->ColocaModulosPorColocar(*c), 0);
    const CHorarioModulos::Valores duras = c->GetValores();
    CParamVizinhanca param;
    param.procedimentos = {0, 2, 4, 5, 10, 13};
    param.nVizinhos = 3;
    std::vector<int> modulos;
    c->OrdenaModulos(modulos);
    const int custoInicial = c->GetCusto();
    int excluido = -1;
    for (int passo = 0; passo < 10000; ++passo) {
        CHorarioModulosUtil::ListaMovimentos lista;
        util->GeraVizinhanca(*c, param, modulos, lista, excluido, passo % 6);
        if (lista.empty() || lista.front().m_DeltaCusto > 0)
            continue;
        const CAlgorithmMove& mv = lista.front();
        c->AplicaMovimento(mv);
        c->ClearUndo(0);
        c->SetCusto(c->GetCusto() + mv.m_DeltaCusto);
        c->SetCustoSecundario(c->GetCustoSecundario() + mv.m_DeltaSecundario);
        CHorarioModulosUtil::SomaCriterios(c->GetValores(), mv.m_DeltaCriterios, 1);
        excluido = mv.GetModulo(0);
        if (passo % 97 == 0)
            ConfereCusto();
    }
    ConfereCusto();
    EXPECT_LE(c->GetCusto(), custoInicial);
    for (int k = 0; k < 31; ++k) {
        if (c->GetPeso(k) >= 10) {
            EXPECT_LE(c->GetValores()[static_cast<size_t>(k)], duras[static_cast<size_t>(k)]) << k;
        }
    }
}

TEST_F(UtilFixture, ExchangesNeverPutALessonOnAProhibitedCell) {
    // 7A may not have lessons in the second hour of any day: a 2-unit block
    // starting in the first hour would cover it with its second cell.
    for (int d = 1; d <= 5; ++d)
        t1->SetProibicao(d, 2);
    e->tab.GetParametros().SetPeso(P::PesoTurmaTemposProib, 10);
    e->solucao->GetParametros().SetPeso(P::PesoTurmaTemposProib, 10);
    Constroi();
    util->ColocaModulosPorColocar(*c);
    CParamVizinhanca param;
    param.procedimentos = {4, 5, 6, 7, 8, 9, 11, 12};
    std::vector<int> modulos;
    c->OrdenaModulos(modulos);
    const int turma = c->GetTurmaIndex(t1);
    ASSERT_GE(turma, 0);
    for (int passo = 0; passo < 2000; ++passo) {
        CHorarioModulosUtil::ListaMovimentos lista;
        util->GeraVizinhanca(*c, param, modulos, lista, -1, passo % 8);
        if (!lista.empty()) {
            c->AplicaMovimento(lista.front());
            c->ClearUndo(0);
        }
        for (int d = 1; d <= 5; ++d)
            ASSERT_EQ(c->GetContadorTurma(turma, c->GetSlot(d, 2)), 0) << "passo " << passo << " dia " << d;
    }
}

TEST_F(UtilFixture, PreferredRoomIsTakenFromAMovableHolderOnly) {
    mat1->SetSalaPreferencial(r1);
    Constroi();
    const int a = IndiceDe(mat1); // prefers R1
    const int h = IndiceDe(por2); // another class, holds R1 at the same hour
    ASSERT_GE(a, 0);
    ASSERT_GE(h, 0);
    struct Caso {
        const char* nome;
        bool fixo;
        bool tambemPrefere;
        bool mudaDeSala;
    };
    const Caso casos[] = {
        {"movel", false, false, true},
        {"fixo", true, false, false},
        {"tambem prefere", false, true, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        c->GetPosicao(h)->GetModulo()->SetFixo(caso.fixo);
        por2->SetSalaPreferencial(caso.tambemPrefere ? r1 : nullptr);
        c->DesColoca(h);
        c->ClearSala(h);
        c->Coloca(1, 1, h);
        c->TrocaSala(h, r1, nullptr);
        c->DesColoca(a);
        c->ClearSala(a);
        c->Coloca(1, 1, a);
        c->AtribuiSala(1, 1, a, c->GetPosicao(a));
        if (caso.mudaDeSala) {
            EXPECT_EQ(c->GetPosicao(a)->GetSala(), r1);
            EXPECT_NE(c->GetPosicao(h)->GetSala(), r1);
            EXPECT_NE(c->GetPosicao(h)->GetSala(), nullptr);
        } else {
            EXPECT_EQ(c->GetPosicao(h)->GetSala(), r1);
            EXPECT_NE(c->GetPosicao(a)->GetSala(), r1);
            EXPECT_NE(c->GetPosicao(a)->GetSala(), nullptr);
        }
        c->GetPosicao(h)->GetModulo()->SetFixo(false);
    }
}

// A lesson moved onto its preferred room moves the room's holder to another
// room. The holder here takes the lesson's old room at the hours the lesson
// leaves, so an undo that forgot the holder would put two lessons in one room.
TEST_F(UtilFixture, UndoingAMoveGivesThePreferredRoomBackToTheHolderItMoved) {
    mat1->SetSalaPreferencial(r1);
    Constroi();
    auto modulo = [&](const DiscAtrib* disc, int duracao) {
        for (int k = 0, i; (i = IndiceDe(disc, k)) >= 0; ++k) {
            if (c->GetDuracao(i) == duracao)
                return i;
        }
        return -1;
    };
    auto poe = [&](int i, int dia, int hora, SalaHorario* sala) {
        ASSERT_GE(i, 0);
        c->DesColoca(i);
        c->ClearSala(i);
        c->Coloca(dia, hora, i);
        c->TrocaSala(i, sala, nullptr);
    };
    auto salaDupla = [&]() {
        std::vector<CPosicaoModulo*> ocupantes;
        for (int d = 1; d <= e->dias; ++d)
            for (int hora = 1; hora <= e->horas; ++hora)
                for (const SalaHorario* sala : {r1, r2, r3}) {
                    c->GetOcupantesSala(d, hora, 1, sala, ocupantes);
                    if (ocupantes.size() > 1)
                        return true;
                }
        return false;
    };
    auto confere = [&](int i, int dia, int hora, const SalaHorario* sala) {
        EXPECT_EQ(c->GetDia(i), dia);
        EXPECT_EQ(c->GetPrimeiraHora(i), hora);
        EXPECT_EQ(c->GetPosicao(i)->GetSala(), sala);
    };
    const int a = modulo(mat1, 1); // prefers R1
    const int h = modulo(por2, 2); // another class
    const int h1 = modulo(por2, 1);
    const int l = modulo(mat1, 2); // prefers R1
    poe(h, 1, 1, r1);              // hours 1-2
    poe(a, 1, 1, r2);
    c->ClearUndo(0);

    // As the searches move a module: its record, then out, then in again.
    c->PushUndo(a);
    c->DesColoca(a);
    c->ClearSala(a);
    ASSERT_EQ(c->MoveModulo(1, 2, a), 1);
    confere(a, 1, 2, r1);
    confere(h, 1, 1, r2); // the room a left
    EXPECT_FALSE(salaDupla());
    CAlgorithmMove mov;
    CHorarioModulosUtil::CriaMovimento(*c, nullptr, 0, 0, false, 0, mov);

    c->UndoMoves(0);
    confere(a, 1, 1, r2);
    confere(h, 1, 1, r1);
    EXPECT_FALSE(salaDupla());

    // The move carries the holder's new room as well.
    c->AplicaMovimento(mov);
    confere(a, 1, 2, r1);
    confere(h, 1, 1, r2);
    EXPECT_FALSE(salaDupla());

    // When the second holder finds no room, the first gets R1 back, the
    // lesson takes a free room and only its own undo record is left.
    c->ClearUndo(0);
    poe(a, 3, 5, r2);
    poe(h1, 1, 1, r1);
    poe(h, 1, 2, r1);               // hours 2-3
    poe(modulo(ing1, 2), 1, 3, r2); // R2 taken at hour 3
    poe(modulo(mat2, 1), 1, 3, r3); // R3 taken at hour 3
    poe(l, 2, 1, r2);
    c->PushUndo(l);
    c->DesColoca(l);
    c->ClearSala(l);
    ASSERT_EQ(c->MoveModulo(1, 1, l), 1); // hours 1-2
    EXPECT_EQ(c->GetNumUndo(), 1);
    confere(h1, 1, 1, r1);
    confere(h, 1, 2, r1);
    confere(l, 1, 1, r2);
    EXPECT_FALSE(salaDupla());
}

TEST_F(UtilFixture, StopFromAnotherThreadEndsTheBestNeighbourSearch) {
    Constroi();
    util->ColocaModulosPorColocar(*c);
    CParamVizinhanca param;
    param.procedimentos = {CHorarioModulosUtil::GeraMelhorVizinhoTodasTurmasId};
    param.nVizinhos = 5;
    std::vector<int> modulos;
    c->OrdenaModulos(modulos);
    const int custo = c->GetCusto();
    std::atomic<int> passos{0};
    std::thread worker([&] {
        while (!util->IsStop()) {
            CHorarioModulosUtil::ListaMovimentos lista;
            util->GeraVizinhanca(*c, param, modulos, lista, -1, 0);
            ++passos;
        }
    });
    while (passos.load() < 3)
        std::this_thread::yield();
    util->SetStop(true);
    worker.join();
    // A stopped search offers nothing and changes nothing.
    CHorarioModulosUtil::ListaMovimentos lista;
    util->GeraVizinhanca(*c, param, modulos, lista, -1, 0);
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(c->GetCusto(), custo);
    EXPECT_EQ(c->GetNumUndo(), 0);
    ConfereCusto();
}

TEST(HorarioModulosUtilTest, NeighbourListKeepsCostOrderAndRejectsEqualMoves) {
    CHorarioModulosUtil::ListaMovimentos lista;
    auto mv = [](int custo, std::int64_t sec) {
        CAlgorithmMove m;
        m.m_DeltaCusto = custo;
        m.m_DeltaSecundario = sec;
        return m;
    };
    EXPECT_TRUE(CHorarioModulosUtil::InsereVizinho(mv(5, 0), lista, 3));
    EXPECT_TRUE(CHorarioModulosUtil::InsereVizinho(mv(-2, 0), lista, 3));
    EXPECT_TRUE(CHorarioModulosUtil::InsereVizinho(mv(5, 1), lista, 3)); // equal cost: after the first 5
    EXPECT_FALSE(CHorarioModulosUtil::InsereVizinho(mv(-2, 0), lista, 3));
    EXPECT_TRUE(CHorarioModulosUtil::InsereVizinho(mv(9, 0), lista, 3)); // worse than a full list
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].m_DeltaCusto, -2);
    EXPECT_EQ(lista[1].m_DeltaSecundario, 0);
    EXPECT_EQ(lista[2].m_DeltaSecundario, 1);
    EXPECT_TRUE(CHorarioModulosUtil::InsereVizinho(mv(0, 0), lista, 3)); // pushes the last one out
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[1].m_DeltaCusto, 0);
    EXPECT_EQ(lista[2].m_DeltaSecundario, 0);
}

// A move that the list would pass by need not be made: wherever the shortcut says so, the insertion
// answers true and leaves the list as it was; where it does not, the insertion may differ.
TEST(HorarioModulosUtilTest, MovePassedByLeavesTheListAsInsertionWould) {
    auto mv = [](int custo) {
        CAlgorithmMove m;
        m.m_DeltaCusto = custo;
        return m;
    };
    struct Caso {
        std::vector<int> lista;
        int maximo;
        int custo;
        bool passa;
    };
    const Caso casos[] = {
        {{-3, 1}, 2, 2, true},     // full, every entry cheaper
        {{-3, 1}, 2, 1, false},    // an equal cost: may equal an entry
        {{-3, 1}, 2, 0, false},    // cheaper than the last: enters
        {{-3, 1}, 3, 5, false},    // room left: enters
        {{4, -3}, 2, 3, false},    // an entry dearer (list out of order): enters before it
        {{}, 0, 5, false},         // no list
        {{-3, 1, 2}, 2, 9, false}, // longer than its maximum: trimmed
    };
    for (const Caso& k : casos) {
        CHorarioModulosUtil::ListaMovimentos lista;
        for (int c : k.lista)
            lista.push_back(mv(c));
        EXPECT_EQ(CHorarioModulosUtil::PassaAoLado(lista, k.maximo, k.custo), k.passa) << k.custo;
        if (!k.passa)
            continue;
        const CHorarioModulosUtil::ListaMovimentos antes = lista;
        EXPECT_TRUE(CHorarioModulosUtil::InsereVizinho(mv(k.custo), lista, k.maximo));
        ASSERT_EQ(lista.size(), antes.size());
        for (size_t i = 0; i < lista.size(); ++i)
            EXPECT_EQ(lista[i].m_DeltaCusto, antes[i].m_DeltaCusto);
    }
}

TEST(HorarioModulosUtilTest, NeighbourTableCountsRepeatedCostAndHashPairs) {
    CHorarioModulos vazio;
    CHorarioModulosUtil util(nullptr, &vazio, 5, 8);
    util.AddVizinho(500, 7);
    util.AddVizinho(500, 7);
    util.AddVizinho(500, 3);
    util.AddVizinho(200, 7);
    EXPECT_EQ(util.GetNumVizinhos(), 2);
    EXPECT_EQ(util.GetRepeticoes(), 1);
    ASSERT_EQ(util.GetCustosVizinhos(), (std::vector<int>{200, 500}));
    const auto& e500 = util.GetEntradasVizinho(1);
    ASSERT_EQ(e500.size(), 2u);
    EXPECT_EQ(e500[0].x, 3);
    EXPECT_EQ(e500[1].x, 7);
    EXPECT_EQ(e500[1].y, 1);
}

TEST(HorarioModulosUtilTest, NeighbourTableReadsEveryNeighbourAddedBeforeTheRead) {
    // Enough pairs to grow the table past its first size, read while some still wait to enter it.
    CHorarioModulos vazio;
    CHorarioModulosUtil util(nullptr, &vazio, 5, 8);
    std::map<std::pair<int, std::int64_t>, int> vistos;
    int repeticoes = 0;
    const auto confere = [&] {
        std::set<int> custos;
        for (const auto& [par, n] : vistos)
            custos.insert(par.first);
        EXPECT_EQ(util.GetRepeticoes(), repeticoes);
        EXPECT_EQ(util.GetNumVizinhos(), static_cast<int>(custos.size()));
        ASSERT_EQ(util.GetCustosVizinhos(), std::vector<int>(custos.begin(), custos.end()));
    };
    for (int i = 0; i < 70000; ++i) {
        // Each pair twice in a row: about 35,000 distinct pairs.
        const int custo = (i / 2) % 997;
        const std::int64_t hash = (i / 2) % 20011;
        if (vistos[{custo, hash}]++ > 0)
            ++repeticoes;
        util.AddVizinho(custo, hash);
        if (i == 10 || i == 700 || i == 40000)
            confere();
    }
    confere();
    const std::vector<int>& custos = util.GetCustosVizinhos();
    for (size_t k = 0; k < custos.size(); k += 97) {
        for (const CLongPoint& e : util.GetEntradasVizinho(static_cast<int>(k)))
            EXPECT_EQ(e.y + 1, (vistos[{custos[k], e.x}])) << custos[k] << " " << e.x;
    }
}

TEST(HorarioModulosUtilTest, InverseChoiceStaysInRangeAndFavoursRareEntries) {
    CHorarioModulos vazio;
    CGeradorAleatorio rnd(99);
    CHorarioModulosUtil util(nullptr, &vazio, 5, 8, &rnd);
    int counts[3] = {0, 0, 0};
    int total = 0;
    int vezes[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        const int k = util.EscolheInverso(counts, 3, total, true);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        ++vezes[k];
    }
    EXPECT_EQ(total, 3000);
    // Each draw makes its entry less likely: the counts stay close.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(counts[k], 1000, 100) << k;
    // All weights zero: a uniform index, never past the end.
    int iguais[2] = {4, 4};
    int t = 4;
    for (int i = 0; i < 100; ++i) {
        const int k = util.EscolheInverso(iguais, 2, t, false);
        ASSERT_TRUE(k == 0 || k == 1);
    }
}
