/*
 * Exercises the timetable cost criteria, the hard-rule check on one module, the module measures
 * and the choice of rooms against small schools built in memory. A test fills an Escola with
 * classes, teachers, rooms, subjects and stored lessons; where it needs modules it then calls
 * Constroi, which cuts the classes into modules, and picks one out with ModuloDe. From there it
 * asks the module for violation codes, or the solution for costs, and compares them with numbers
 * counted by hand. Order matters: lessons have to be stored before Constroi for their modules to
 * come out placed, and the solution needs its parameters set before a weighted cost is asked for.
 */
#include "model/EscolaFixture.h"
#include "support/RecordingMessageHandler.h"
#include "support/SchoolDatabase.h"

#include "model/AulaTurma.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/CustoSolucao.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using C = CriterioCusto;
using P = ParamOptimizacao;

// Cuts every class into modules, hands them to the solution and registers
// them with their teachers, as the solution's build does.
void Constroi(Escola& e) {
    // The counter carries on from one class to the next instead of restarting, so BuildModulos
    // gets a different starting number for each class.
    int contador = 0;
    for (TurmaHorario* turma : e.solucao->GetTurmas()) {
        turma->SetAlteradoTodos();
        for (Modulo* m : turma->BuildModulos(contador)) {
            e.solucao->AddModulo(m);
            m->RegistaProfessores();
        }
        // Fixed modules come from a list of their own and enter the solution by another call, but
        // need the same registration with their teachers; without it the teacher's side would lack
        // these lessons.
        for (Modulo* m : turma->GetModulosFixos()) {
            e.solucao->AddModuloFixo(m);
            m->RegistaProfessores();
        }
        ++contador;
    }
}

// Gives the first module, in the solution's order, that matches the assignment by address, the
// length in hours and the placed state, or null when none does. The placed state is read at the
// time of the call: once a test has placed a module found with false, it has to ask with true to
// get it again.
Modulo* ModuloDe(const Escola& e, const DiscAtrib* disc, int duracao, bool colocado) {
    for (Modulo* m : e.solucao->GetModulos()) {
        if (m->GetDiscAtrib() == disc && m->GetDuracao() == duracao && m->IsColocado() == colocado)
            return m;
    }
    return nullptr;
}

// Gives every weight position the same value and leaves the numeric limits at their defaults, so a
// test sets afterwards the limits it depends on. In the tests below 10 makes a rule hard, 9 leaves
// it soft and 0 takes it out of play.
ParamOptimizacao Pesos(int peso) {
    ParamOptimizacao p;
    for (int i = 0; i < P::NumPesos; ++i)
        p.SetPeso(i, peso);
    return p;
}

// Rounds to two decimals so that a total can be compared as text, without tiny floating-point
// differences failing the test.
std::string Texto(double valor) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", valor);
    return buffer;
}

// Checks the two numberings of the criteria against each other: IndiceCandidato has to undo
// IndiceSolucao. The optional subject sits at solution position 11, between the uniform
// distribution at 10 and lunch at 12.
TEST(CriterioCusto, SolutionOrderMovesTheOptionalSubjectUp) {
    struct Caso {
        int criterio;
        int solucao;
        int peso;
    };
    const Caso casos[] = {
        {C::TurmaFuros, 0, P::PesoTurmaFuros},
        {C::TurmaDistriUniforme, 10, P::PesoTurmaDistriUniforme},
        {C::TurmaAlmoco, 12, P::PesoTurmaAlmoco},
        {C::DocTemposProib, 18, P::PesoDocTemposProib},
        {C::DocAulasSobrepostas, 19, P::PesoDocAulasSobrepostas},
        {C::DocMaxAulasDia, 20, P::PesoDocMaxAulasDia},
        {C::DocDistriUniforme, 23, P::PesoDocDistriUniforme},
        {C::DiscEspacoAulas, 28, P::PesoDiscEspacoAulas},
        {C::DiscAulasMesmaDisc, 30, P::PesoDiscAulasMesmaDisc},
        {C::TurmaDiscOpcao, 11, P::PesoTurmaDiscOpcao},
        {C::AulasPorColocar, 31, P::PesoTotal},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(C::IndiceSolucao(c.criterio), c.solucao) << C::GetNome(c.criterio);
        EXPECT_EQ(C::IndiceCandidato(c.solucao), c.criterio) << C::GetNome(c.criterio);
        EXPECT_EQ(C::GetPosicaoPeso(c.criterio), c.peso) << C::GetNome(c.criterio);
    }
    // Every solution position is taken exactly once.
    std::array<int, C::NumCriterios> vistos{};
    // The index goes into the array unchecked, so IndiceSolucao must stay within 0 to NumCriterios
    // - 1. With as many counters as criteria, a position used twice would show a 2 and leave a 0
    // somewhere else; all ones therefore prove a one-to-one mapping.
    for (int i = 0; i < C::NumCriterios; ++i)
        ++vistos[static_cast<size_t>(C::IndiceSolucao(i))];
    for (int n : vistos)
        EXPECT_EQ(n, 1);

    // A teacher minimum of 0 hours in a row brings that criterion's weight to 0, while the class
    // criterion of the same kind keeps its own. Unplaced lessons take the total weight instead of
    // a weight of their own.
    ParamOptimizacao p;
    p.NumDocMinHorasSeguidas = 0;
    EXPECT_EQ(C::GetPesoCandidato(p, C::DocMinAulasSeguidas), 0);
    EXPECT_EQ(C::GetPesoCandidato(p, C::TurmaMinAulasSeguidas), p.GetPeso(P::PesoTurmaMinAulasSeguidas));
    EXPECT_EQ(C::GetPesoCandidato(p, C::AulasPorColocar), p.GetPesoTotal());
}

// ---- Hard-rule check --------------------------------------------------------------------

class ViolacaoTest : public ::testing::Test {
protected:
    // Builds a week of five days of eight hours. MAT has a block of two hours and one of one hour;
    // storing just the single hour, at day 3 hour 8, leaves the two-hour block unplaced, and that
    // block is the module under test.
    ViolacaoTest() : e(5, 8) {
        a = e.AddTurma(QStringLiteral("10A"));
        b = e.AddTurma(QStringLiteral("10B"));
        p = e.AddProfessor(1, QStringLiteral("Ana"));
        q = e.AddProfessor(2, QStringLiteral("Rui"));
        mat = e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 2, 3, {2, 1}, {p});
        ing = e.AddDisc(a, QStringLiteral("ING"), 1, 0, 10, 10, {}, {q});
        fis = e.AddDisc(b, QStringLiteral("FIS"), 1, 0, 10, 10, {}, {p});
        // Day 1: the class has three hours; day 2: hour 1; day 4: hours 1-2.
        e.Coloca(ing, 1, 1, 3);
        e.Coloca(ing, 2, 1, 1);
        e.Coloca(ing, 4, 1, 2);
        e.Coloca(mat, 3, 8, 1);
        // The teacher: day 2 hours 5-8, day 4 hours 7-8, day 5 hour 1.
        e.Coloca(fis, 2, 5, 4);
        e.Coloca(fis, 4, 7, 2);
        e.Coloca(fis, 5, 1, 1);
        a->SetProibicao(3, 2);
        p->SetProibicao(3, 6);
        mat->SetProibicao(5, 8);
        // The lunch window is hours 4 to 5 and one of them has to stay free, so a two-hour block
        // starting at hour 4 breaks the rule.
        a->SetAlmoco(4, 5, 1);
        // Runs after the lessons and marks are in, so that the stored MAT hour becomes a placed
        // module and the search for an unplaced two-hour one finds the remaining block.
        Constroi(e);
        modulo = ModuloDe(e, mat, 2, false);
    }

    Escola e;
    TurmaHorario* a;
    TurmaHorario* b;
    ProfessorHorario* p;
    ProfessorHorario* q;
    DiscAtrib* mat;
    DiscAtrib* ing;
    DiscAtrib* fis;
    Modulo* modulo = nullptr;
};

// Each case tries the two-hour block at a start cell and expects the code of the first rule it
// breaks. The codes don't rise in the order of checking: at (3, 5) the block breaks both the
// teacher's prohibition, 7, and the same-day rule, 5, and 7 is returned.
TEST_F(ViolacaoTest, CodesFollowTheOrderOfTheRules) {
    ASSERT_NE(modulo, nullptr);
    ParamOptimizacao param = Pesos(10);
    param.NumTurmaMaxHorasDia = 4;
    param.NumTurmaMaxHorasSeguidas = 3;
    param.NumDocMaxHorasDia = 4;
    param.NumDocMaxHorasSeguidas = 3;
    struct Caso {
        int dia;
        int hora;
        int codigo;
        const char* regra;
    };
    // Some cases sit close to a limit. At (1, 6) the class would have 3 + 2 = 5 hours against 4;
    // at (4, 3) its hours 1-2 join 3-4 into a run of four against 3; at (2, 2) the teacher would
    // have 4 + 2 = 6 hours against 4. At (5, 2) the teacher's hour 1 joins 2-3 into a run of
    // exactly three, which is still allowed.
    const Caso casos[] = {
        {1, 8, 1, "the block leaves the day"},
        {1, 6, 1, "five hours of the class on a day of four"},
        {2, 1, 2, "the class has a lesson there"},
        {3, 1, 3, "a cell prohibited for the class"},
        {4, 3, 10, "four class hours in a row"},
        {5, 4, 11, "no lunch hour left"},
        {2, 2, 6, "six teacher hours on a day of four"},
        {3, 5, 7, "a cell prohibited for the teacher"},
        {5, 1, 2, "the teacher has a lesson there"},
        {4, 5, 10, "four teacher hours in a row"},
        {5, 7, 9, "a cell prohibited for the assignment"},
        {3, 3, 5, "the assignment already teaches that day"},
        {5, 2, 0, "nothing broken"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(modulo->GetViolacao(c.dia, c.hora, param), c.codigo) << c.regra;

    // Soft weights leave only the block test.
    const ParamOptimizacao suave = Pesos(9);
    // Two cases share code 1, and the hour tells them apart: the block at hour 8 would run into
    // hour 9 and stays refused, while the daily limit at hour 6 no longer counts.
    for (const Caso& c : casos)
        EXPECT_EQ(modulo->GetViolacao(c.dia, c.hora, suave), c.codigo == 1 && c.hora == 8 ? 1 : 0) << c.regra;
    // The check places nothing.
    EXPECT_FALSE(modulo->IsColocado());
    // Seven is the 3 + 1 + 2 hours of ING plus the single MAT hour; FIS belongs to the other
    // class.
    EXPECT_EQ(a->GetGrelha()->GetNumAulasColocadas(), 7);
}

// With the spacing weight as the sole one above 0, the teacher's prohibition at (3, 6) and the
// same-day rule can't mask the code under test.
TEST_F(ViolacaoTest, SpacingPartnerWindowRefusesTheNextHour) {
    ParamOptimizacao param = Pesos(0);
    param.SetPeso(P::PesoDiscEspacoAulas, 10);
    Modulo* outro = ModuloDe(e, mat, 1, true); // at (3, 8)
    ASSERT_NE(outro, nullptr);
    modulo->AddRelacao(outro, 0, 1);
    // The window of one teaching hour around a block at 6-7 reaches hour 8.
    EXPECT_EQ(modulo->GetViolacao(3, 6, param), 4);
    // A block at 4-5 with a window of one hour reaches hour 6 at most, so the partner at hour 8 is
    // out of range.
    EXPECT_EQ(modulo->GetViolacao(3, 4, param), 0);
    EXPECT_EQ(modulo->GetViolacoesEspacamento(3, 6, true), 1);
}

// ---- Solution cost ----------------------------------------------------------------------

TEST(CustoSolucao, UnplacedTimeIsAlwaysCountedAtTheTotalWeight) {
    // Nothing is placed, so the three MAT hours are the whole cost: at a total weight of 20 each
    // hour counts 2, which gives 6.00. Position 31 is the one for unplaced lessons, and the other
    // entries must stay at 0.
    Escola e(5, 8);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 2, 3, {2, 1}, {p});
    a->SetProibicao(1, 1);
    Constroi(e);
    ParamOptimizacao param = Pesos(0);
    param.SetPeso(P::PesoTotal, 20);
    e.solucao->SetParametros(param);

    std::array<double, C::NumCriterios> custos{};
    const double total = CalculaCustoSolucao(e.solucao.get(), nullptr, custos);
    EXPECT_EQ(Texto(total), "6.00");
    for (int i = 0; i < C::NumCriterios; ++i)
        EXPECT_EQ(custos[static_cast<size_t>(i)], i == 31 ? 6.0 : 0.0) << i;
}

// Two lessons in one cell count as 2 and not as one clash, for the class and for the teacher, who
// is the same in both subjects.
TEST(CustoSolucao, OverlapsCountEachLessonOfASharedCell) {
    Escola e(5, 8);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 1, 1, {1}, {p});
    DiscAtrib* por = e.AddDisc(a, QStringLiteral("POR"), 1, 0, 1, 1, {1}, {p});
    Constroi(e);
    e.solucao->SetParametros(Pesos(10));
    // Overlapping stored lessons become one composite; modules placed by the
    // search do overlap.
    ModuloDe(e, mat, 1, false)->Coloca(2, 3);
    ModuloDe(e, por, 1, false)->Coloca(2, 3);

    EXPECT_EQ(CustoTurmaAulasSobrepostas(e.solucao.get(), nullptr), 2);
    EXPECT_EQ(CustoDocAulasSobrepostas(e.solucao.get(), nullptr), 2);
    // The lookup now asks for a placed module, since the MAT module was put at (2, 3) above.
    Modulo* m = ModuloDe(e, mat, 1, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(CustoTurmaAulasSobrepostas(e.solucao.get(), m), 2);
    EXPECT_EQ(CustoDocAulasSobrepostas(e.solucao.get(), m), 2);
    // At weight 10 the stored entry equals the plain count, so the two overlapping lessons show as
    // 2.0 at both positions.
    std::array<double, C::NumCriterios> custos{};
    CalculaCustoSolucao(e.solucao.get(), nullptr, custos);
    EXPECT_EQ(custos[9], 2.0);
    EXPECT_EQ(custos[19], 2.0);
}

// Two blocks of four hours put eight hours on day 1. A limit of 6 leaves an excess of 2, while a
// limit of 0 means no limit at all and must not count all eight hours as excess.
TEST(CustoSolucao, LimitBelowOneSwitchesItsCriterionOff) {
    Escola e(5, 8);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 2, 8, {4, 4});
    e.Coloca(mat, 1, 1, 4);
    e.Coloca(mat, 1, 5, 4);
    Constroi(e);
    ParamOptimizacao param = Pesos(0);
    param.SetPeso(P::PesoTurmaMaxAulasDia, 10);
    param.NumTurmaMaxHorasDia = 6;
    e.solucao->SetParametros(param);
    std::array<double, C::NumCriterios> custos{};
    CalculaCustoSolucao(e.solucao.get(), nullptr, custos);
    EXPECT_EQ(custos[5], 2.0);

    param.NumTurmaMaxHorasDia = 0;
    // The changed limit is handed to the solution again before the second measurement.
    e.solucao->SetParametros(param);
    CalculaCustoSolucao(e.solucao.get(), nullptr, custos);
    EXPECT_EQ(custos[5], 0.0);
}

// The module covers hours 1 and 2 of day 1. Both are choice cells of the class, giving -2, and one
// is a choice cell of the teacher, giving -1; the teacher's mark was set with 2 as its last
// argument and still counts as one cell.
TEST(CustoSolucao, OneModuleChoiceEntriesAreNegated) {
    Escola e(5, 8);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 1, 2, {2}, {p});
    a->SetEscolha(1, 1, 1);
    a->SetEscolha(1, 2, 1);
    p->SetEscolha(1, 2, 2);
    e.Coloca(mat, 1, 1, 2);
    Constroi(e);
    ParamOptimizacao param = Pesos(10);
    e.solucao->SetParametros(param);
    Modulo* m = ModuloDe(e, mat, 2, true);
    ASSERT_NE(m, nullptr);

    std::array<double, C::NumCriterios> custos{};
    CalculaCustoSolucao(e.solucao.get(), m, custos);
    EXPECT_EQ(custos[2], -2.0);
    EXPECT_EQ(custos[16], -1.0);
    // The whole count sees the cells covered.
    CalculaCustoSolucao(e.solucao.get(), nullptr, custos);
    // Both choice cells of the class are covered, so no free one is left to count.
    EXPECT_EQ(custos[2], 0.0);
    // Measuring a single module must leave it placed at its old hour.
    EXPECT_TRUE(m->IsColocado());
    EXPECT_EQ(m->GetHora(), 1);
}

// ---- Whole and one-module forms agree ---------------------------------------------------

class CustoMovimentoTest : public ::testing::Test {
protected:
    // Crowds a short week so that many criteria have something to count. On day 1 class 10A has 2
    // + 2 + 1 = 5 hours against a limit of 3, and teacher Ana has hours 1-4 in one run against a
    // limit of 2.
    CustoMovimentoTest() : e(3, 8) {
        a = e.AddTurma(QStringLiteral("10A"));
        b = e.AddTurma(QStringLiteral("10B"));
        p = e.AddProfessor(1, QStringLiteral("Ana"));
        q = e.AddProfessor(2, QStringLiteral("Rui"));
        mat = e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 2, 3, {2, 1}, {p});
        por = e.AddDisc(a, QStringLiteral("POR"), 1, 0, 1, 2, {2}, {q});
        ing = e.AddDisc(a, QStringLiteral("ING"), 1, 0, 1, 1, {1}, {p});
        fis = e.AddDisc(b, QStringLiteral("FIS"), 1, 0, 1, 2, {2}, {p});
        ing->SetOpcao(true);
        sala = e.AddSala(QStringLiteral("S1"));
        e.Coloca(mat, 1, 1, 2, sala);
        e.Coloca(mat, 2, 3, 1);
        e.Coloca(por, 1, 4, 2);
        e.Coloca(ing, 1, 7, 1);
        e.Coloca(fis, 1, 3, 2);
        for (TemHorario* h : std::initializer_list<TemHorario*>{a, b, p, q})
            h->SetAlmoco(4, 6, 1);
        a->SetProibicao(2, 5);
        p->SetProibicao(2, 6);
        mat->SetProibicao(3, 1);
        a->SetEscolha(2, 1, 1);
        a->SetEscolha(2, 2, 2);
        p->SetEscolha(3, 3, 1);
        mat->SetEscolha(2, 6, 3);
        Constroi(e);
        ParamOptimizacao param = Pesos(5);
        param.NumTurmaMaxHorasDia = 3;
        param.NumTurmaMaxHorasSeguidas = 2;
        param.NumTurmaMinHorasSeguidas = 2;
        param.NumDocMaxHorasDia = 3;
        param.NumDocMaxHorasSeguidas = 2;
        param.NumDocMinHorasSeguidas = 2;
        param.SetPeso(P::PesoTotal, 20);
        e.solucao->SetParametros(param);
        modulo = ModuloDe(e, mat, 2, true);
        // The partner is the single MAT hour at (2, 3). AddRelacao is called on both modules,
        // because each one looks for partners among its own relations.
        Modulo* parceiro = ModuloDe(e, mat, 1, true);
        modulo->AddRelacao(parceiro, 0, 1);
        parceiro->AddRelacao(modulo, 0, 1);
    }

    Escola e;
    TurmaHorario* a;
    TurmaHorario* b;
    ProfessorHorario* p;
    ProfessorHorario* q;
    DiscAtrib* mat;
    DiscAtrib* por;
    DiscAtrib* ing;
    DiscAtrib* fis;
    SalaHorario* sala;
    Modulo* modulo = nullptr;
};

// Moving one module must change the cost of the whole solution by the same amount as the module's
// own cost, criterion by criterion. Anything that compares positions by the one-module form
// depends on this equality.
TEST_F(CustoMovimentoTest, WholeChangeEqualsModuleChangeForEveryCriterion) {
    ASSERT_NE(modulo, nullptr);
    struct Movimento {
        int dia;
        int hora;
    };
    // Onto choice cells, onto prohibited cells next to the partner, beside
    // the optional subject, onto a cell the assignment forbids, and out of
    // the week.
    const Movimento movimentos[] = {{2, 1}, {2, 5}, {1, 5}, {3, 2}, {3, 1}, {0, 0}};
    CSolucaoHorario* s = e.solucao.get();
    for (const Movimento& mv : movimentos) {
        // Both forms are measured for every criterion before the module moves, since the test
        // compares differences and not absolute costs.
        std::array<double, C::NumCriterios> inteiroAntes{}, moduloAntes{};
        for (int c = 0; c < C::NumCriterios; ++c) {
            inteiroAntes[static_cast<size_t>(c)] = CustoCriterioSolucao(s, c, nullptr);
            moduloAntes[static_cast<size_t>(c)] = CustoCriterioSolucao(s, c, modulo);
        }
        const int dia = modulo->GetDia();
        const int hora = modulo->GetHora();
        modulo->DesColoca();
        if (mv.dia > 0)
            modulo->Coloca(mv.dia, mv.hora);
        for (int c = 0; c < C::NumCriterios; ++c) {
            const double inteiro = CustoCriterioSolucao(s, c, nullptr) - inteiroAntes[static_cast<size_t>(c)];
            // For choices the module form counts the cells covered, while the whole form counts
            // those still free. Moving to (2, 1) covers two class choices: +2 on one side and -2
            // on the other, hence the change of sign.
            double proprio = CustoCriterioSolucao(s, c, modulo) - moduloAntes[static_cast<size_t>(c)];
            // Covering a free choice cell lowers the whole count.
            if (C::IsEscolha(c))
                proprio = -proprio;
            EXPECT_EQ(inteiro, proprio) << C::GetNome(c) << " moving to " << mv.dia << "," << mv.hora;
        }
        // Measuring left the module where it was put.
        EXPECT_EQ(modulo->GetDia(), mv.dia);
        EXPECT_EQ(modulo->GetHora(), mv.hora);
        // Puts the module back at its first position so that each movement starts from the same
        // timetable. After (0, 0) the module is already off the grid, so DesColoca has to cope
        // with being called again.
        modulo->DesColoca();
        if (dia > 0)
            modulo->Coloca(dia, hora);
    }
}

// Measures each module in turn and then the whole solution once more. The total and every entry
// must match exactly, so a lesson lost or doubled by a measurement would show up here.
TEST_F(CustoMovimentoTest, MeasuresLeaveTheGridsAsTheyWere) {
    CSolucaoHorario* s = e.solucao.get();
    std::array<double, C::NumCriterios> antes{}, depois{};
    const double totalAntes = CalculaCustoSolucao(s, nullptr, antes);
    for (Modulo* m : s->GetModulos()) {
        std::array<double, C::NumCriterios> proprio{};
        CalculaCustoSolucao(s, m, proprio);
    }
    EXPECT_EQ(CalculaCustoSolucao(s, nullptr, depois), totalAntes);
    EXPECT_EQ(antes, depois);
    // The room came back with the module.
    EXPECT_EQ(modulo->GetSala(), sala);
    EXPECT_EQ(AulasDe(sala, mat, 1, 2), 1);
}

// ---- Module measures --------------------------------------------------------------------

TEST(ModuloMedidas, SameSubjectOnTheDayAndTimeOutsideTheDay) {
    // The day has six hours, and two of the three single MAT hours are stored on day 1; the third
    // stays unplaced until the test puts it there.
    Escola e(5, 6);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 3, 3, {1, 1, 1});
    e.Coloca(mat, 1, 1, 1);
    e.Coloca(mat, 1, 3, 1);
    Constroi(e);
    Modulo* m = ModuloDe(e, mat, 1, true);
    ASSERT_NE(m, nullptr);
    // The result is a grade and not a count of lessons: one other lesson of the subject on the day
    // gives 2, while two others give 1.
    EXPECT_EQ(m->CountMesmaDiscDia(false), 2); // exactly one other
    Modulo* terceiro = ModuloDe(e, mat, 1, false);
    terceiro->Coloca(1, 5);
    EXPECT_EQ(m->CountMesmaDiscDia(false), 1); // two others
    EXPECT_EQ(m->CountMesmaDiscDia(true), 1);

    // A three-hour module that belongs to no solution and is merely told its position. At (0, 0)
    // all three hours lie outside the day; from hour 6 of a six-hour day, hours 7 and 8 do; from
    // hour 4 it ends exactly at the last hour.
    Modulo longo(mat, 0, 0, 3, nullptr);
    EXPECT_EQ(longo.GetTemposForaDia(), 3);
    longo.SetPosicao(2, 6);
    EXPECT_EQ(longo.GetTemposForaDia(), 2);
    longo.SetPosicao(2, 4);
    EXPECT_EQ(longo.GetTemposForaDia(), 0);
}

TEST(ModuloMedidas, ProximityPartnerDistanceCountsTheModulesFirstHour) {
    Escola e(5, 8);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 1, 1, {1});
    DiscAtrib* fis = e.AddDisc(a, QStringLiteral("FIS"), 1, 0, 1, 2, {2});
    e.Coloca(fis, 1, 2, 2);
    Constroi(e);
    Modulo* o = ModuloDe(e, fis, 2, true);
    Modulo* m = ModuloDe(e, mat, 1, false);
    // The relation is entered on this module alone, with -1 where the spacing tests pass 0. The
    // partner gains no relation from it, which the last check of this test relies on.
    m->AddRelacao(o, -1, 1);
    int dias = 0;
    int horas = 0;
    // The position is passed in, so the module can be measured without being placed. The partner
    // ends at hour 3 and the module would start at hour 4: no days apart and an hour difference of
    // 1, which still gives a partner distance of 0. On day 3 the distance is the two days.
    m->GetIntervalo(o, 1, 4, dias, horas);
    EXPECT_EQ(dias, 0);
    EXPECT_EQ(horas, 1);
    EXPECT_EQ(m->GetDistanciaParceiro(fis, 1, 4), 0);
    EXPECT_EQ(m->GetDistanciaParceiro(fis, 3, 4), 2);
    // Without partners nothing is counted.
    Modulo* sozinho = ModuloDe(e, fis, 2, true);
    EXPECT_EQ(sozinho->GetViolacoesEspacamentoTotal(1, 2, false), 0);
}

// ---- Rooms ------------------------------------------------------------------------------

TEST(ModuloSala, PreferredRoomMovesAMovableHolderOrFallsBackToAFreeRoom) {
    // LAB is preferred by MAT but held by FIS, which has no preference yet. S2 is free, so the
    // holder can be moved there and MAT gets its room.
    Escola e(5, 8);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    SalaHorario* lab = e.AddSala(QStringLiteral("LAB"), 30);
    SalaHorario* s2 = e.AddSala(QStringLiteral("S2"), 40);
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"), 0, 0, 1, 2, {2});
    DiscAtrib* fis = e.AddDisc(b, QStringLiteral("FIS"), 0, 0, 1, 2, {2});
    mat->SetSalaPreferencial(lab);
    e.Coloca(fis, 1, 1, 2, lab);
    Constroi(e);
    Modulo* ocupante = ModuloDe(e, fis, 2, true);
    Modulo* m = ModuloDe(e, mat, 2, false);
    ASSERT_EQ(ocupante->GetSala(), lab);

    // The module gets its cell first and its room second; both calls are given the same day and
    // hour.
    m->Coloca(1, 1);
    m->ColocaSalaPreferencial(e.solucao.get(), 1, 1);
    EXPECT_EQ(m->GetSala(), lab);
    EXPECT_EQ(ocupante->GetSala(), s2);
    // The room grids have to agree with the modules: FIS must have left LAB as well as appeared in
    // S2.
    EXPECT_EQ(AulasDe(lab, mat, 1, 2), 1);
    EXPECT_EQ(AulasDe(lab, fis, 1, 2), 0);
    EXPECT_EQ(AulasDe(s2, fis, 1, 1), 1);
    // The class lessons name the rooms they are in.
    const auto* aula = dynamic_cast<const AulaTurma*>(b->GetAulas(1, 1)->front());
    ASSERT_NE(aula, nullptr);
    EXPECT_EQ(aula->GetSala(), s2);

    // A holder that prefers the room itself keeps it.
    fis->SetSalaPreferencial(s2);
    // Taking MAT off frees LAB, which becomes the fallback below when S2 can't be won from its
    // holder.
    m->DesColoca();
    ocupante->ColocaSalaPreferencial(e.solucao.get(), 1, 1);
    EXPECT_EQ(ocupante->GetSala(), s2);
    mat->SetSalaPreferencial(s2);
    m->Coloca(1, 1);
    m->ColocaSalaPreferencial(e.solucao.get(), 1, 1);
    EXPECT_EQ(ocupante->GetSala(), s2);
    EXPECT_EQ(m->GetSala(), lab);
}

// For 25 students the room with 25 seats wins over the one with 30, and the one with 20 is never
// enough. That is why excluding the larger room, while the exact fit is reserved, leaves no room
// at all.
TEST(SolucaoSalas, FreeRoomFitsTheStudentsLeast) {
    Escola e(5, 8);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"), 0, 0, 1, 2, {2});
    mat->SetAlunos(25);
    SalaHorario* grande = e.AddSala(QStringLiteral("G"), 30);
    SalaHorario* justa = e.AddSala(QStringLiteral("J"), 25);
    e.AddSala(QStringLiteral("P"), 20);
    EXPECT_EQ(e.solucao->FindSalaLivre(mat, 1, 1, 2), justa);
    // The reservation takes just the second hour of the run 1-2, which is enough to rule the room
    // out. The run 3-4 asked for further down doesn't touch it.
    justa->InsertReserva(1, 2, QStringLiteral("Reunião"));
    EXPECT_EQ(e.solucao->FindSalaLivre(mat, 1, 1, 2), grande);
    EXPECT_EQ(e.solucao->FindSalaLivreEx(mat, 1, 1, 2, {grande}), nullptr);
    // A run that leaves the day fits nowhere.
    EXPECT_EQ(e.solucao->FindSalaLivre(mat, 1, 8, 2), nullptr);
    EXPECT_EQ(e.solucao->FindMelhorSala(&e.tipoSala, 1, 3, 2, 25), justa);
    // No room was added with this type, so free rooms of sufficient size don't help.
    TSala outro(QStringLiteral("L"), QStringLiteral("Laboratório"));
    EXPECT_EQ(e.solucao->FindMelhorSala(&outro, 1, 3, 2, 25), nullptr);
}

TEST(SolucaoSalas, BestRoomAlsoAsksTheStoredRoomMarksOnce) {
    // Declared before the school, so it is destroyed after it and the database pointer given to
    // the school stays valid.
    SchoolDatabase escola;
    Escola e(5, 8);
    e.tab.SetDatabase(escola.get());
    SalaHorario* grande = e.AddSala(QStringLiteral("G"), 30);
    SalaHorario* justa = e.AddSala(QStringLiteral("J"), 25);
    EXPECT_EQ(e.solucao->FindMelhorSala(&e.tipoSala, 1, 3, 2, 25), justa);
    // A stored mark on the second hour of the run takes the room out; the
    // stored key is matched as the database matches it.
    escola.get()->Execute(QStringLiteral("INSERT INTO ProibicaoSalas (NumEpoca, Sala, Dia, Hora, TipoHora, "
                                         "OcupacaoTexto) VALUES (1, 'j', 1, 4, 0, '')"));
    // The mark at day 1 hour 4 hits the run 3-4 but neither the run 5-6 nor day 2. It was stored
    // after the first question above, so an answer remembered from that call would be wrong here.
    EXPECT_EQ(e.solucao->FindMelhorSala(&e.tipoSala, 1, 3, 2, 25), grande);
    EXPECT_EQ(e.solucao->FindMelhorSala(&e.tipoSala, 1, 5, 2, 25), justa);
    EXPECT_EQ(e.solucao->FindMelhorSala(&e.tipoSala, 2, 3, 2, 25), justa);
}

} // namespace
