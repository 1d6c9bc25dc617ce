/*
 * Checks the counters behind the timetable rules, such as too many or too few consecutive hours,
 * missing lunches, gaps and choice costs, against small grids filled by hand. Term builds the
 * chain of term, data store and solution through which a timetable learns how many units make an
 * hour, and limits given in hours are converted with that number. Horario is a bare timetable
 * whose helpers write lessons straight into the grid. Days and hours count from 1. A Term has to
 * be declared before the timetables that use it, since they are given a pointer to its solution.
 */
#include "model/AulaApoio.h"
#include "model/Epoca.h"
#include "model/TemHorario.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/SolucaoHorario.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A term with the given time units per hour, reached through a data store and a solution
// as every timetable reaches it.
struct Term {
    explicit Term(double temposHora) {
        epoca.SetTempos_Hora(temposHora);
        // The store is given the address of this object's own epoca, so a Term must stay where it
        // was built: a copied store would still refer to the first one's term.
        tab.SetEpoca(&epoca);
    }
    TEpoca epoca;
    ArmazemModelo tab;
    // Declared after tab because it takes its address. Members are destroyed in reverse order, so
    // the solution goes before the store it was given.
    CSolucaoHorario solucao{&tab};
};

class Horario : public TemHorario {
public:
    Horario(int dias, int horas, CSolucaoHorario* owner) : TemHorario(dias, horas, TIPO_TURMA, owner) {}
    QString GetNome() const override { return QString(); }
    bool IsSame(const TemHorario* other) const override { return other == this; }
    bool IsLess(const TemHorario*) const override { return false; }
    int GetTemposPorColocar() const override { return porColocar; }

    void Ocupa(int dia, std::initializer_list<int> horas) {
        for (int h : horas) {
            // A cell takes two steps: the lesson goes into the day, and the grid's number of
            // placed lessons is raised by hand so that the two agree.
            m_pGrelha->GetDia(dia).AddAula(new AulaApoio(1, nullptr), h);
            m_pGrelha->AddAulasColocadas(1);
        }
    }
    void OcupaDe(int dia, int first, int last) {
        for (int h = first; h <= last; ++h)
            Ocupa(dia, {h});
    }

    // Units still to be placed, set directly by a test. GetTemposPorColocar hands it to the base
    // class, where it is the divisor of the free hour ratio.
    int porColocar = 0;
};

TEST(RuleCounters, ConsecutiveHoursExcessWithBreaksJoiningRuns) {
    Term term(2.0); // a maximum of 3.0 hours is 6 units
    Horario plain(1, 12, &term.solucao);
    plain.OcupaDe(1, 1, 8); // one run of 8
    // The excess is counted in units, not hours: 8 - 6 = 2.
    EXPECT_EQ(plain.GetExcessoSeguidasDia(3.0, 1), 2);

    Horario t(2, 12, &term.solucao);
    t.SetIntervalo(5);
    t.OcupaDe(1, 1, 4); // 4, a break, 4: one run of 8
    t.OcupaDe(1, 6, 9);
    t.OcupaDe(2, 1, 4); // 4, a break, a free hour, 4: two runs
    t.OcupaDe(2, 7, 10);
    EXPECT_EQ(t.GetExcessoSeguidasDia(3.0, 1), 2);
    EXPECT_EQ(t.GetExcessoSeguidasDia(3.0, 2), 0);
    EXPECT_EQ(t.GetExcessoSeguidas(3.0), 2);
    // A maximum of 0 switches the rule off; it does not turn every occupied hour into an excess.
    EXPECT_EQ(t.GetExcessoSeguidas(0.0), 0);
    int h = 1;
    // h is passed by reference and moves to the first hour after the run. From 1 the run covers
    // hours 1 to 9 without the break, so the count is 8 and h becomes 10. Starting on the break at
    // 5, the count is 0 and h still moves on to 6, so a caller's loop over the day makes progress.
    EXPECT_EQ(t.CountBlocoSeguido(1, h), 8);
    EXPECT_EQ(h, 10);
    h = 5;
    EXPECT_EQ(t.CountBlocoSeguido(2, h), 0);
    EXPECT_EQ(h, 6);
}

TEST(RuleCounters, ConsecutiveHoursShortfall) {
    Term term(1.0);
    Horario t(2, 10, &term.solucao);
    // Two runs against a minimum of 2: hour 1 stands alone and lacks 1, hours 3 to 5 lack nothing.
    // The empty second day has no run and so no shortfall, and a negative minimum gives 0.
    t.Ocupa(1, {1, 3, 4, 5});
    EXPECT_EQ(t.GetDefeitoSeguidasDia(2.0, 1), 1);
    EXPECT_EQ(t.GetDefeitoSeguidasDia(2.0, 2), 0);
    EXPECT_EQ(t.GetDefeitoSeguidas(2.0), 1);
    EXPECT_EQ(t.GetDefeitoSeguidas(-1.0), 0);
}

TEST(RuleCounters, RunAroundABlock) {
    Term term(1.0);
    Horario t(2, 10, &term.solucao);
    t.Ocupa(1, {2, 3, 7});
    t.SetIntervalo(4);
    // The block is not in the grid; the expected number is the length of the run it would form
    // there. A day, hour or block outside the grid gives 0, not an error.
    const struct {
        int dia, hora, n, expected;
    } cases[] = {
        {1, 5, 2, 5}, // 2, 3, (break), 5, 6, 7
        {1, 9, 1, 1}, // alone
        {1, 4, 1, 2}, // a break hour adds nothing: 2, 3
        {1, 9, 3, 0}, // runs past the day
        {0, 5, 1, 0}, // day out of range
        {3, 5, 1, 0}, {1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hora);
        EXPECT_EQ(t.CountHorasSeguidas(c.dia, c.hora, c.n), c.expected);
    }
}

TEST(RuleCounters, HoursPerDay) {
    Term term(1.0);
    Horario t(2, 8, &term.solucao);
    t.OcupaDe(1, 1, 6);
    t.OcupaDe(2, 1, 3);
    EXPECT_EQ(t.GetExcessoHorasDia(0.0), 0);
    // Only day 1 exceeds the maximum, 6 - 4 = 2. The 3 hours of day 2 do not offset it.
    EXPECT_EQ(t.GetExcessoHorasDia(4.0), 2);
    EXPECT_EQ(t.GetHorasOcupadasDia(1), 6);
    // The block covers hours 3 to 5, and hour 3 is already occupied. It is counted once, so the
    // day would hold hours 1 to 5, not 3 + 3 = 6.
    EXPECT_EQ(t.GetHorasOcupadasDiaCom(2, 3, 3), 5);
    EXPECT_EQ(t.GetHorasOcupadasDiaCom(5, 3, 3), 0);
}

TEST(RuleCounters, MissingLunch) {
    Term term(1.0);
    Horario t(3, 10, &term.solucao);
    // Lunch needs 2 free hours in a row within hours 5 to 7; free hours that are split do not add
    // up.
    t.SetAlmoco(5, 7, 2);
    t.Ocupa(1, {6}); // two stretches of 1
    t.Ocupa(2, {7}); // 5 and 6 give 2
    EXPECT_EQ(t.GetFaltaAlmocoDia(1), 1);
    EXPECT_EQ(t.GetFaltaAlmocoDia(2), 0);
    EXPECT_EQ(t.GetFaltaAlmocoDia(3), 0);
    EXPECT_EQ(t.GetFaltaAlmoco(), 1);
    // With a block: only a block that meets the window counts.
    EXPECT_EQ(t.GetFaltaAlmocoCom(3, 6, 1), 1);
    EXPECT_EQ(t.GetFaltaAlmocoCom(3, 5, 1), 0);
    // Day 1 already lacks its lunch, but hours 1 and 2 lie outside the window, so this block is
    // not charged for it.
    EXPECT_EQ(t.GetFaltaAlmocoCom(1, 1, 2), 0);
    EXPECT_TRUE(t.FaltaAlmocoCom(3, 6, 1));
    EXPECT_FALSE(t.FaltaAlmocoCom(3, 7, 1));
    // A break hour inside the window ends a free stretch.
    Horario u(1, 10, &term.solucao);
    u.SetIntervalo(6);
    u.SetAlmoco(5, 7, 2);
    EXPECT_EQ(u.GetFaltaAlmocoDia(1), 1);
}

TEST(RuleCounters, BlockOutsideAFullLunchWindow) {
    Term term(1.0);
    Horario t(1, 10, &term.solucao);
    t.SetAlmoco(5, 6, 1);
    t.Ocupa(1, {5, 6});
    EXPECT_EQ(t.GetFaltaAlmocoDia(1), 1);
    EXPECT_EQ(t.GetFaltaAlmocoCom(1, 1, 2), 0);
    // With no free hour in the window the answer is 11, one past the last hour of the day.
    EXPECT_EQ(t.GetPrimeiraHoraAlmocoLivre(1), 11);
}

TEST(RuleCounters, FirstFreeLunchHour) {
    Term term(1.0);
    Horario t(1, 10, &term.solucao);
    t.SetAlmoco(5, 7, 1);
    t.Ocupa(1, {5});
    EXPECT_EQ(t.GetPrimeiraHoraAlmocoLivre(1), 6);
    // This answers the start of the window even though that hour is occupied, unlike the first
    // free hour above.
    EXPECT_EQ(t.GetHoraAlmoco(1), 5);
}

TEST(RuleCounters, SpreadOfLessons) {
    Term term(1.0);
    Horario t(5, 10, &term.solucao);
    EXPECT_EQ(t.GetDesvioAulasDia(), 0.0);
    t.OcupaDe(1, 1, 2);
    t.OcupaDe(3, 1, 4);
    t.OcupaDe(4, 1, 6);
    // The days with lessons hold 2, 4 and 6. Around their mean of 4 the sample variance is (4 + 0
    // + 4) / 2 = 4.0, which is also their range, 6 - 2. The two empty days do not enter, and a
    // week without lessons gives 0.
    EXPECT_DOUBLE_EQ(t.GetDesvioAulasDia(), 4.0);
}

TEST(RuleCounters, GapList) {
    Term term(1.0);
    Horario t(2, 10, &term.solucao);
    t.Ocupa(1, {1, 4, 5, 7});
    t.Ocupa(2, {1, 5});
    t.SetIntervalo(3);
    std::vector<int> dias, horas, duracoes;
    // The three lists run in parallel: one index gives the day, first hour and length of a gap.
    t.GetFuros(dias, horas, duracoes);
    // Day 1: gaps 2 and 6 (3 is a break); day 2: gaps 2 and 4 joined across the break.
    EXPECT_EQ(dias, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(horas, (std::vector<int>{2, 6, 2}));
    EXPECT_EQ(duracoes, (std::vector<int>{1, 1, 2}));
    // Hours 5 and 6 are asked for, and the gap at 6 is enough. Hours 3 to 5 hold a break and two
    // lessons, so no gap, and a length of 0 finds none either.
    EXPECT_TRUE(t.HasFuro(1, 5, 2));
    EXPECT_FALSE(t.HasFuro(1, 3, 3));
    EXPECT_FALSE(t.HasFuro(1, 2, 0));

    // The same lessons without the break: hour 3 is now an ordinary free hour, so the first gap
    // grows from length 1 to 2.
    Horario u(1, 10, &term.solucao);
    u.Ocupa(1, {1, 4, 5, 7});
    std::vector<int> d2, h2, l2;
    u.GetFuros(d2, h2, l2);
    EXPECT_EQ(h2, (std::vector<int>{2, 6}));
    EXPECT_EQ(l2, (std::vector<int>{2, 1}));
}

TEST(RuleCounters, ChoiceCostOfABlock) {
    Term term(1.0);
    Horario t(1, 10, &term.solucao);
    t.SetEscolha(1, 3, 1);
    t.SetEscolha(1, 4, 3);
    t.SetProibicao(1, 6);
    t.Ocupa(1, {8});
    // The last three arguments of the call are the costs 1, 2 and 3. Two unmarked hours cost 1 + 1
    // = 2, and the marked hours 3 and 4 cost 4 together. One unusable hour makes the whole block
    // cost 0: hour 5 is free, but 6 is prohibited. The same holds for the lesson at 8, the end of
    // the day, a negative hour and an empty block.
    const struct {
        int hora, n, expected;
    } cases[] = {
        {1, 2, 2}, {3, 2, 4}, {5, 2, 0}, {7, 2, 0}, {10, 2, 0}, {-1, 1, 0}, {2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hora);
        EXPECT_EQ(t.GetCustoEscolha(1, c.hora, c.n, 1, 2, 3), c.expected);
    }
}

TEST(RuleCounters, FreeHourRatio) {
    Term term(1.0);
    // The ratio is free hours over units to place, 10 / 20 = 0.5, as long as the free hours are
    // not the larger number. More free hours than needed, or none while units remain, gives -1.
    // Nothing free and nothing to place gives 0, with no division by zero.
    const struct {
        int livres, porColocar;
        double expected;
    } cases[] = {{10, 20, 0.5}, {20, 10, -1.0}, {0, 5, -1.0}, {0, 0, 0.0}, {10, 0, -1.0}, {10, 10, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.livres);
        Horario t(1, 20, &term.solucao);
        for (int h = c.livres + 1; h <= 20; ++h)
            t.SetProibicao(1, h);
        t.porColocar = c.porColocar;
        EXPECT_EQ(t.GetNumHorasLivres(), c.livres);
        EXPECT_DOUBLE_EQ(t.GetRacioHorasLivres(), c.expected);
    }
}

TEST(RuleCounters, FreeHoursOfAChoiceLevel) {
    Term term(1.0);
    Horario t(2, 5, &term.solucao);
    t.SetEscolha(1, 1, 1);
    t.SetEscolha(1, 2, 1);
    t.SetProibicao(1, 2);
    t.SetEscolha(2, 3, 1);
    t.Ocupa(2, {3, 4});
    // Of the three hours marked 1, one is prohibited and one occupied, which leaves 1. For level
    // 0, the 3 marked hours and the occupied hour 4 come off the 10 cells, which leaves 6.
    // CountHorasEscolha ignores occupation and prohibition and finds all 3.
    EXPECT_EQ(t.CountEscolhaLivre(1), 1);
    EXPECT_EQ(t.CountEscolhaLivre(0), 10 - 3 - 1);
    EXPECT_EQ(t.CountHorasEscolha(1), 3);
    // Counted per day, not per week: 5 hours, or 4 once one of them is a break.
    EXPECT_EQ(t.GetNumHorasLectivas(), 5);
    t.SetIntervalo(2);
    EXPECT_EQ(t.GetNumHorasLectivas(), 4);
    EXPECT_EQ(t.GetTemposHora(), 1.0);
    EXPECT_EQ(t.GetEpoca(), &term.epoca);
}

} // namespace
