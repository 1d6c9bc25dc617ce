/*
 * Checks the rules that keep assignments apart or close together in the week, in the form for
 * exactly two assignments and in the extended form for several, and then the groups of
 * assignments. Rules are given to the solution, lessons of one subject are placed, and the other
 * subject is asked how many violations a block at a given day, hour and length would bring. That
 * block is never placed, so the questions leave the grid as it was. Hour spacing is read from the
 * Horas count, closeness from the Dias count.
 */
#include "EscolaFixture.h"

#include "model/EspacoDisc.h"
#include "model/EspacoDiscEx.h"
#include "model/GrupoDisc.h"

#include <gtest/gtest.h>

namespace {

// The members are initialised in the order declared, so the school must come first and the class
// before its assignments. Each subject has two lessons of two hours.
struct Turma10A {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2});
    DiscAtrib* fis = e.AddDisc(t, QStringLiteral("FIS"), 1, 0, 2, 4, {2, 2});
};

// A block of 2 from hour 3 covers hours 3 and 4, and a spacing of 1 widens that to the window 2 to
// 5. The other subject at 5 or 2 falls inside and counts 1; at 6 or 1 it is outside and counts 0.
TEST(EspacoDiscExTest, ClassOnlyRuleCountsTheOtherSubjectInsideTheWindow) {
    struct Caso {
        int horaFis;
        int esperado;
    };
    for (const Caso& c : {Caso{5, 1}, Caso{6, 0}, Caso{2, 1}, Caso{1, 0}}) {
        // A new school for each case, so the lesson of one case is not still in the grid for the
        // next.
        Turma10A f;
        auto* regra = new EspacoDiscEx({f.mat, f.fis}, 0, 1, 1, false, true, false);
        f.e.solucao->AddEspacoDiscEx(regra);
        f.e.Coloca(f.fis, 1, c.horaFis, 1);
        EXPECT_EQ(f.mat->GetViolacoesEspacoDiscExHoras(1, 3, 2), c.esperado) << c.horaFis;
        // The rule asks for 0 days, so the day count has nothing to add.
        EXPECT_EQ(f.mat->GetViolacoesEspacoDiscExDias(1, 3, 2), 0);
    }
}

TEST(EspacoDiscExTest, DaySpacingAloneTakesTheTeachingDay) {
    Escola e(5, 8);
    e.epoca.SetHoraMarcada(4, false);
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"));
    DiscAtrib* fis = e.AddDisc(t, QStringLiteral("FIS"));
    e.solucao->MarcaHorasInactivas();
    EspacoDiscEx regra({mat, fis}, 1, 0, 1, false, false, false);
    EXPECT_EQ(regra.GetHoras(), 6);
    regra.Set({mat, fis}, 1, 0, false, false, false);
    // A rule in days alone takes its hours from the length of the day: 8 hours less the break at
    // hour 4 leave 7.
    EXPECT_EQ(regra.GetHoras(), 7);
}

// The window grows by h teaching hours on each side of the block, and break hour 4 is stepped over
// without being counted. From hour 5 with h 1 it therefore starts at 3, and for a block on 2 and 3
// it ends at 5.
TEST(EspacoDiscExTest, WindowSkipsBreakHoursAndStopsAtTheDayEdges) {
    Escola e(5, 8);
    e.epoca.SetHoraMarcada(4, false);
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"));
    // Carries the break hour set in the term into the timetables; it has to follow both the
    // SetHoraMarcada call and the adding of the class.
    e.solucao->MarcaHorasInactivas();
    struct Caso {
        int hora;
        int n;
        int h;
        int inicio;
        int fim;
    };
    const Caso casos[] = {
        {1, 1, 2, 1, 3}, {5, 1, 1, 3, 6}, {2, 2, 1, 1, 5}, {7, 2, 3, 3, 8}, {3, 1, 0, 3, 3},
    };
    for (const Caso& c : casos) {
        int inicio = 0;
        int fim = 0;
        EspacoDiscEx::JanelaHoras(mat, c.hora, c.n, c.h, inicio, fim);
        EXPECT_EQ(inicio, c.inicio) << c.hora << "+" << c.n << " H=" << c.h;
        EXPECT_EQ(fim, c.fim) << c.hora << "+" << c.n << " H=" << c.h;
    }
}

// The rule sorts its members itself: they are given as QUI, FIS, MAT and come out with class 10A
// before 10B, and FIS before MAT within 10A.
TEST(EspacoDiscExTest, MembersOrderedByClassThenSubject) {
    Escola e;
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    DiscAtrib* qui = e.AddDisc(b, QStringLiteral("QUI"));
    DiscAtrib* fis = e.AddDisc(a, QStringLiteral("FIS"));
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"));
    auto* regra = new EspacoDiscEx({qui, fis, mat}, 0, 1, 4, true, false, false);
    e.solucao->AddEspacoDiscEx(regra);
    EXPECT_EQ(regra->GetMembros(), (std::vector<DiscAtrib*>{fis, mat, qui}));
    ASSERT_EQ(mat->GetEspacosDiscEx().size(), 1u);
    // One rule per number in an assignment's list.
    EspacoDiscEx outra({mat}, 0, 1, 4, false, false, false);
    EXPECT_EQ(mat->GetEspacosDiscEx().size(), 1u);
}

// Days of -1 turn the rule from spacing into closeness, here with an allowance of 2 hours. A block
// on 3 and 4 ends four hours before the lesson at 8, two over the allowance; a block at 6 is two
// hours away and counts nothing.
TEST(EspacoDiscExTest, ProximityCountsTeachingHoursBeyondTheAllowance) {
    Turma10A f;
    auto* regra = new EspacoDiscEx({f.mat, f.fis}, -1, 2, 2, false, false, false);
    f.e.solucao->AddEspacoDiscEx(regra);
    // Until the other subject is placed there is nothing to be far from.
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscExDias(1, 3, 2), 0);
    f.e.Coloca(f.fis, 1, 8, 1);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscExDias(1, 3, 2), 2);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscExHoras(1, 3, 2), 0);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscExDias(1, 6, 1), 0);
}

// Both rules bind the same pair under different numbers, and each shows up in its own count:
// spacing of one hour in Horas, closeness in Dias.
TEST(EspacoDiscTest, TwoAssignmentRules) {
    Turma10A f;
    auto* espacamento = new EspacoDisc({f.mat, f.fis}, 0, 1, 1);
    auto* proximidade = new EspacoDisc({f.mat, f.fis}, -1, 0, 2);
    f.e.solucao->AddEspacoDisc(espacamento);
    f.e.solucao->AddEspacoDisc(proximidade);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscDias(1, 3, 2), 0);
    f.e.Coloca(f.fis, 1, 5, 1);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscHoras(1, 3, 2), 1);
    // On another day the hour spacing has no effect, while the closeness rule counts its highest
    // value of the test there.
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscHoras(2, 3, 2), 0);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscDias(1, 3, 2), 2);
    // A block on 4 and 5 covers the hour of the other lesson, so closeness has nothing to count.
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscDias(1, 4, 2), 0);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscDias(2, 3, 2), 3);
}

// When one assignment leaves the class, the rule keeps two places and fills both with the one that
// stays. The other side of MAT is then MAT itself, and its own lesson at hour 5, right after a
// block on 3 and 4, must not count as a violation.
TEST(EspacoDiscTest, RuleLeftWithOneAssignmentCountsNothing) {
    Turma10A f;
    auto* regra = new EspacoDisc({f.mat, f.fis}, 0, 1, 1);
    f.e.solucao->AddEspacoDisc(regra);
    f.e.Coloca(f.mat, 1, 5, 1);
    f.t->RemoveDiscAtrib(f.fis, true);
    ASSERT_EQ(regra->GetMembros(), (std::vector<DiscAtrib*>{f.mat, f.mat}));
    EXPECT_EQ(regra->GetOutra(f.mat), f.mat);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscHoras(1, 3, 2), 0);
    EXPECT_EQ(f.mat->GetViolacoesEspacoDiscDias(1, 3, 2), 0);
    // A rule matches by its members and its number together; the same members under number 2 are
    // another rule.
    EXPECT_TRUE(regra->Matches({f.mat, f.mat}, 1));
    EXPECT_FALSE(regra->Matches({f.mat, f.mat}, 2));
}

// An empty group takes any assignment. Once ING with lessons of 2 and 2 is in, FRA with the same
// lengths fits, while ALE (3 and 1) and ESP (2, 1 and 1) do not, although all add up to 4 hours.
TEST(GrupoDiscTest, MembersPointBackAndCompatibilityDecidesJoining) {
    Escola e;
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    DiscAtrib* ing = e.AddDisc(a, QStringLiteral("ING"), 1, 0, 2, 4, {2, 2});
    DiscAtrib* fra = e.AddDisc(b, QStringLiteral("FRA"), 1, 0, 2, 4, {2, 2});
    DiscAtrib* ale = e.AddDisc(b, QStringLiteral("ALE"), 1, 0, 2, 4, {3, 1});
    DiscAtrib* esp = e.AddDisc(b, QStringLiteral("ESP"), 1, 0, 3, 4, {2, 1, 1});
    DiscAtrib* colocada = e.AddDisc(a, QStringLiteral("LAT"), 1, 0, 2, 4, {3, 1});
    e.Coloca(colocada, 1, 1, 3);

    auto grupo = std::make_unique<GrupoDisc>(std::vector<DiscAtrib*>{}, QStringLiteral("G1"), true);
    EXPECT_TRUE(grupo->CanColocar(esp));
    grupo->AddDiscAtrib(ing);
    EXPECT_EQ(ing->GetGrupo(), grupo.get());
    EXPECT_TRUE(grupo->CanColocar(fra));
    EXPECT_FALSE(grupo->CanColocar(ale));
    EXPECT_FALSE(grupo->CanColocar(esp));
    // LAT has the same lengths as the refused ALE but already stands in the grid, and it is
    // accepted.
    EXPECT_TRUE(grupo->CanColocar(colocada));
    grupo->AddDiscAtrib(fra);
    EXPECT_FALSE(grupo->IsMesmaTurma());
    QList<TurmaHorario*> turmas;
    grupo->GetTurmas(turmas);
    EXPECT_EQ(turmas, (QList<TurmaHorario*>{a, b}));
    // The subject is searched by its short name with the lesson type in brackets, and the class
    // has to agree too.
    EXPECT_TRUE(grupo->HasDiscAtrib(QStringLiteral("10B"), QStringLiteral("FRA (T)")));
    EXPECT_FALSE(grupo->HasDiscAtrib(QStringLiteral("10A"), QStringLiteral("FRA (T)")));

    // Set replaces the members, so those who leave must lose their pointer to the group and the
    // new ones gain it. Destroying the group clears the pointers in the same way, so no assignment
    // is left with a dangling one.
    grupo->Set({ale}, QStringLiteral("G2"), false);
    EXPECT_EQ(ing->GetGrupo(), nullptr);
    EXPECT_EQ(ale->GetGrupo(), grupo.get());
    grupo.reset();
    EXPECT_EQ(ale->GetGrupo(), nullptr);
}

} // namespace
