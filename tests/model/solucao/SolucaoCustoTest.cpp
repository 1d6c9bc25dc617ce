/*
 * Checks how a timetable solution prices itself and how it clears, copies and unplaces lessons and
 * finds rooms. The tests create classes, teachers and assignments through the fixture, adjust
 * weights, limits or prohibitions, and usually call Build, which fills the module lists that
 * counts and distances work on. CalculaCusto leaves its entries in the solution, where GetCusto
 * and GetCustos read those of the latest count. Placements are also read back from the class,
 * teacher and room grids, which have to agree.
 */
#include "model/EscolaFixture.h"
#include "support/RecordingMessageHandler.h"

#include "model/solucao/CriterioCusto.h"
#include "model/solucao/Modulo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

namespace {

using P = ParamOptimizacao;
using S = CSolucaoHorario;

// Overwrites the weights of all criteria, so a test that studies one criterion calls this first
// and sets that weight afterwards.
void PesosA(ParamOptimizacao& p, int valor) {
    for (int i = 0; i < P::NumPesos; ++i)
        p.SetPeso(i, valor);
}

// A class of one teacher with MAT placed on Monday 1-2 and FIS (1 hour) unplaced.
struct Pequena {
    Escola e;
    TurmaHorario* t;
    ProfessorHorario* p;
    SalaHorario* s;
    DiscAtrib* mat;
    DiscAtrib* fis;
    Pequena() {
        t = e.AddTurma(QStringLiteral("10A"));
        p = e.AddProfessor(1, QStringLiteral("Ana"));
        s = e.AddSala(QStringLiteral("S1"));
        mat = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2}, {p});
        // FIS is a single block of three units and stays unplaced until a test places it.
        fis = e.AddDisc(t, QStringLiteral("FIS"), 1, 0, 1, 3, {3}, {p});
        e.Coloca(mat, 1, 1, 2, s);
    }
};

TEST(SolucaoCusto, WithoutWeightsOnlyUnplacedTimeCounts) {
    Pequena x;
    ParamOptimizacao& param = x.e.solucao->GetParametros();
    PesosA(param, 0);
    param.SetPeso(P::PesoTotal, 20);
    x.e.solucao->Build();
    ASSERT_EQ(x.e.solucao->GetModulosPorColocar().size(), 1u);

    // FIS is the one unplaced block: its 3 units at weight 20, which counts as 20/10 = 2 per unit,
    // give 6.0.
    const double custo = x.e.solucao->CalculaCusto();
    EXPECT_DOUBLE_EQ(custo, 6.0);
    EXPECT_EQ(QString::asprintf("%.2f", custo), QStringLiteral("6.00"));
    for (int i = 0; i < S::NumCustos; ++i)
        EXPECT_DOUBLE_EQ(x.e.solucao->GetCusto(i), i == S::CustoAulasPorColocar ? 6.0 : 0.0) << i;
    EXPECT_EQ(x.e.solucao->GetNumAvaliacoes(), 1);
    EXPECT_EQ(x.e.solucao->GetNumAvaliacoesModulo(), 0);
    // Counting one module raises only the module counter; the whole-cost counter stays at 1.
    x.e.solucao->CalculaCusto(x.e.solucao->GetModulos()[0]);
    EXPECT_EQ(x.e.solucao->GetNumAvaliacoes(), 1);
    EXPECT_EQ(x.e.solucao->GetNumAvaliacoesModulo(), 1);
}

TEST(SolucaoCusto, WholeCostIsTheSumOfItsEntries) {
    Pequena x;
    // The choice on day 2 goes unmet because MAT sits on day 1, and the teacher's prohibition
    // falls on MAT's second hour, so two more criteria cost something besides the unplaced FIS.
    x.t->SetEscolha(2, 1, 1);
    x.p->SetProibicao(1, 2);
    x.e.solucao->Build();
    const double custo = x.e.solucao->CalculaCusto();
    const auto& custos = x.e.solucao->GetCustos();
    EXPECT_DOUBLE_EQ(custo, std::accumulate(custos.begin(), custos.end(), 0.0));
    EXPECT_GT(custos[S::CustoTurmaHoras_1Esc], 0.0);
    EXPECT_GT(custos[S::CustoDocTemposProib], 0.0);
    EXPECT_GT(custos[S::CustoAulasPorColocar], 0.0);
    EXPECT_DOUBLE_EQ(custos[S::CustoTurmaDistriUniforme], 0.0);
    EXPECT_DOUBLE_EQ(custos[S::CustoDocDistriUniforme], 0.0);
}

TEST(SolucaoCusto, LimitBelowOneSwitchesItsCriterionOff) {
    Pequena x;
    ParamOptimizacao& param = x.e.solucao->GetParametros();
    param.NumTurmaMaxHorasDia = 1;
    param.SetPeso(P::PesoTurmaMaxAulasDia, 10);
    x.e.solucao->Build();
    x.e.solucao->CalculaCusto();
    EXPECT_GT(x.e.solucao->GetCusto(S::CustoTurmaMaxAulasDia), 0.0);
    // A limit of 0 means no limit, although the weight is still 10. The next count picks the
    // change up without another Build.
    param.NumTurmaMaxHorasDia = 0;
    x.e.solucao->CalculaCusto();
    EXPECT_DOUBLE_EQ(x.e.solucao->GetCusto(S::CustoTurmaMaxAulasDia), 0.0);
}

TEST(SolucaoCusto, ChoiceEntriesOfOneModuleAreNegated) {
    Pequena x;
    x.t->SetEscolha(1, 1, 1);
    x.t->SetEscolha(1, 2, 1);
    x.e.solucao->Build();
    Modulo* m = x.e.solucao->GetModulos()[0];
    ASSERT_EQ(m->GetDiscAtrib(), x.mat);
    x.e.solucao->CalculaCusto(m);
    const double peso = x.e.solucao->GetParametros().GetPeso(P::PesoTurmaHoras_1Esc) / 10.0;
    // MAT covers both chosen hours, hence two times the weight over ten. The sign is negative
    // because a met choice lowers a single module's cost, whereas the whole count charges for
    // unmet ones.
    EXPECT_DOUBLE_EQ(x.e.solucao->GetCusto(S::CustoTurmaHoras_1Esc), -2.0 * peso);
}

TEST(SolucaoCusto, HardWeightsOnlyDecideFeasiblePositions) {
    // A prohibited class hour is refused only when its weight is hard;
    // a break crossed by the block is refused whatever the weights.
    for (int peso : {9, 10}) {
        // One day of four hours with a break at hour 4. A block of two can start at 1 or 2; from 3
        // it would cross the break and from 4 it would leave the day.
        Escola e(1, 4);
        e.epoca.SetHoraMarcada(4, false);
        TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
        e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2});
        e.solucao->MarcaHorasInactivas();
        t->SetProibicao(1, 1);
        // Weight 9 keeps the other criteria soft, so only the prohibition, set next, can turn hard
        // at 10.
        PesosA(e.solucao->GetParametros(), 9);
        e.solucao->GetParametros().SetPeso(P::PesoTurmaTemposProib, peso);
        e.solucao->Build();
        const Modulo* m = e.solucao->GetModulos().at(0);
        QList<QPoint> pontos;
        for (int i = 0; i < m->GetNumPontos(); ++i)
            pontos << m->GetPonto(i);
        if (peso == 9)
            EXPECT_EQ(pontos, (QList<QPoint>{{1, 1}, {1, 2}}));
        else
            EXPECT_EQ(pontos, (QList<QPoint>{{1, 2}}));
    }
}

TEST(SolucaoCusto, ClearingViolationsTakesOutOnlyHardBreaches) {
    for (int peso : {9, 10}) {
        Pequena x;
        // The prohibition hits only the second hour of the block, yet at weight 10 the whole block
        // goes, hour 1 included, from the class, teacher and room grids alike.
        x.t->SetProibicao(1, 2);
        x.e.solucao->GetParametros().SetPeso(P::PesoTurmaTemposProib, peso);
        x.e.solucao->SetBuilt(false);
        x.e.solucao->LimpaViolacoes();
        EXPECT_TRUE(x.e.solucao->IsBuilt());
        const bool fica = peso == 9;
        EXPECT_EQ(AulasDe(x.t, x.mat, 1, 1), fica ? 1 : 0) << peso;
        EXPECT_EQ(AulasDe(x.p, x.mat, 1, 2), fica ? 1 : 0) << peso;
        EXPECT_EQ(AulasDe(x.s, x.mat, 1, 1), fica ? 1 : 0) << peso;
        // The module keeps its place in the placed list.
        EXPECT_EQ(x.e.solucao->GetModulosColocados().size(), 1u);
    }
}

TEST(SolucaoCusto, CopyIsUnbuiltAndAtDistanceZero) {
    Pequena x;
    x.e.solucao->Build();
    // The copy gets its own classes, teachers and rooms with the lessons already in their grids;
    // only the module lists wait for Build.
    CSolucaoHorario copia(*x.e.solucao);
    EXPECT_FALSE(copia.IsBuilt());
    EXPECT_TRUE(copia.GetModulos().empty());
    ASSERT_EQ(copia.GetTurmas().size(), 1u);
    TurmaHorario* t = copia.GetTurmas()[0];
    EXPECT_NE(t, x.t);
    EXPECT_EQ(t->GetOwner(), &copia);
    EXPECT_EQ(copia.GetProfessores()[0]->GetOwner(), &copia);
    EXPECT_EQ(copia.GetSalas()[0]->GetOwner(), &copia);
    DiscAtrib* mat = t->FindDiscNum(QStringLiteral("MAT"), LessonType(1), 0);
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(AulasDe(t, mat, 1, 2), 1);
    EXPECT_EQ(AulasDe(copia.GetProfessores()[0], mat, 1, 1), 1);
    EXPECT_EQ(AulasDe(copia.GetSalas()[0], mat, 1, 2), 1);
    EXPECT_EQ(mat->GetColocadas(), 2);

    // Without Build the copy has no modules, and a different module count gives a distance of -1
    // instead of 0.
    copia.Build();
    EXPECT_EQ(copia.DistanciaPosicao(x.e.solucao.get()), 0);
    EXPECT_EQ(copia.DistanciaHamming(x.e.solucao.get()), 0);
    EXPECT_EQ(copia.DistanciaHash(x.e.solucao.get()), 0);
    EXPECT_DOUBLE_EQ(copia.DistanciaEuclideana(x.e.solucao.get()), 0.0);

    // A moved module shows in every distance; other module counts give -1.
    Modulo* m = copia.GetModulos()[0];
    ASSERT_TRUE(copia.DesColocaModulo(m));
    m->Coloca(3, 2);
    EXPECT_EQ(copia.DistanciaHamming(x.e.solucao.get()), 1);
    EXPECT_GT(copia.DistanciaEuclideana(x.e.solucao.get()), 0.0);
    EXPECT_NE(copia.DistanciaHash(x.e.solucao.get()), 0);
    Escola vazia;
    vazia.solucao->Build();
    EXPECT_EQ(copia.DistanciaPosicao(vazia.solucao.get()), -1);
}

// A run changes the grids on its worker while an export copies the solution on the user-interface
// thread: every grid the copy reads, it reads under its timetable's lock, so that it waits for a
// change half-way through instead of reading it.
TEST(SolucaoCusto, CopyReadsEachGridUnderItsTimetablesLock) {
    const std::vector<std::pair<const char*, std::function<TemHorario*(Pequena&)>>> casos = {
        {"turma", [](Pequena& x) { return x.t; }},
        {"disciplina", [](Pequena& x) { return x.mat; }},
        {"docente", [](Pequena& x) { return x.p; }},
        {"sala", [](Pequena& x) { return x.s; }}};
    for (const auto& [nome, horario] : casos) {
        SCOPED_TRACE(nome);
        Pequena x;
        std::promise<void> trancado;
        std::promise<void> solta;
        std::thread dono([&, h = horario(x)] {
            std::lock_guard lock(h->GetLock());
            trancado.set_value();
            solta.get_future().wait();
        });
        // Without this wait the copy could start before the lock is taken and finish at once.
        trancado.get_future().wait();
        // The explicit policy matters: a deferred copy would not start, and wait_for would answer
        // deferred instead of timeout.
        auto copia =
            std::async(std::launch::async, [&x] { return std::make_unique<CSolucaoHorario>(*x.e.solucao); });
        // A non-fatal check, so that after a failure the lock is still released and the thread
        // joined; returning here would destroy a joinable thread and end the program.
        EXPECT_EQ(copia.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
            << "the copy waits for the lock";
        solta.set_value();
        dono.join();
        const std::unique_ptr<CSolucaoHorario> feita = copia.get();
        ASSERT_EQ(feita->GetTurmas().size(), 1u);
        const DiscAtrib* mat = feita->GetTurmas()[0]->FindDiscNum(QStringLiteral("MAT"), LessonType(1), 0);
        EXPECT_EQ(AulasDe(feita->GetSalas()[0], mat, 1, 2), 1);
    }
}

TEST(SolucaoCusto, UnplacingRefusesFixedModulesAndConsolidatedTerms) {
    Pequena x;
    // The last argument makes FIS a fixed block, which Build lists among the fixed modules and not
    // the movable ones.
    x.e.Coloca(x.fis, 2, 1, 3, nullptr, true);
    x.e.solucao->Build();
    Modulo* fixo = x.e.solucao->GetModulosFixos().at(0);
    EXPECT_FALSE(x.e.solucao->DesColocaModulo(fixo));
    EXPECT_EQ(AulasDe(x.t, x.fis, 2, 1), 1);

    Modulo* m = x.e.solucao->GetModulos().at(0);
    // Consolidation holds back even a movable module; the same call succeeds once the mark is
    // cleared.
    x.e.epoca.SetConsolidada(1);
    EXPECT_FALSE(x.e.solucao->DesColocaModulo(m));
    x.e.epoca.SetConsolidada(0);
    EXPECT_TRUE(x.e.solucao->DesColocaModulo(m));
    EXPECT_EQ(AulasDe(x.t, x.mat, 1, 1), 0);
    EXPECT_TRUE(x.e.solucao->GetModulosColocados().empty());
    EXPECT_EQ(x.e.solucao->GetModulosPorColocar().size(), 1u);
}

TEST(SolucaoCusto, FreeRoomFitsTheStudentsBest) {
    Escola e(1, 4);
    // With a break at hour 2, two teaching hours from hour 1 take up hours 1 to 3.
    e.epoca.SetHoraMarcada(2, false);
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    SalaHorario* grande = e.AddSala(QStringLiteral("G"), 30);
    SalaHorario* justa = e.AddSala(QStringLiteral("J"), 20);
    e.AddSala(QStringLiteral("P"), 10);
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"), 0); // no lesson type: any room; 20 students
    e.solucao->MarcaHorasInactivas();
    EXPECT_EQ(e.solucao->FindSalaLivre(mat, 1, 1, 1), justa);
    // Two teaching hours from hour 1 cross the break: it must be free too.
    justa->InsertReserva(1, 2, QStringLiteral("Reunião"));
    EXPECT_EQ(e.solucao->FindSalaLivre(mat, 1, 1, 2), grande);
    // With the larger room excluded nothing is left: J is reserved at hour 2 and P seats only 10
    // of the 20 students.
    EXPECT_EQ(e.solucao->FindSalaLivreEx(mat, 1, 1, 2, {grande}), nullptr);
    // A run that leaves the day fits nowhere.
    EXPECT_EQ(e.solucao->FindSalaLivre(mat, 1, 4, 2), nullptr);
}

} // namespace
