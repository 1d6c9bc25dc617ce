/*
 * Checks the weekly grid through its public calls: marks and lessons are put on days and hours,
 * then read back through counts, gap tests, cell lists and texts. The grid hands out its days, and
 * a day holds cells by hour, so many tests write through the grid and read through the day. Place
 * and LunchFixture build the shared starting positions. Days and hours are numbered from 1, and
 * each test makes its own grid, so no state passes between tests.
 */
#include "model/GrelhaSemanal.h"
#include "model/AulaApoio.h"
#include "model/AulaSala.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Places a plain lesson item the way the timetables do: through the day, then the grid's count.
void Place(GrelhaSemanal& g, int dia, int hora, int codigo = 1) {
    // The item is allocated here and handed over with no delete. Adding through the day does not
    // go through the grid, so the two calls that follow keep the grid's changed flag and lesson
    // count in step with it.
    g.GetDia(dia).AddAula(new AulaApoio(codigo, nullptr), hora);
    g.SetAlterado();
    g.AddAulasColocadas(1);
}

// Keeps the order of GetCells without sorting, so a comparison with a literal list checks the
// order of the cells as well as their presence.
std::vector<int> CellHours(const Dia& d) {
    std::vector<int> hours;
    for (const Hora* h : d.GetCells())
        hours.push_back(h->GetHora());
    return hours;
}

// Lessons at 1, 3, 6 and 8; lunch-window cells at 5 and 6; hour 5 free.
GrelhaSemanal LunchFixture() {
    // One day of 10 hours, so day 1 holds everything and the grid's total gap count equals the sum
    // of that day's two halves.
    GrelhaSemanal g(1, 10);
    for (int h : {1, 3, 6, 8})
        Place(g, 1, h);
    g.SetHoraAlmoco(1, 5);
    g.SetHoraAlmoco(1, 6);
    return g;
}

// An hour without a cell has to answer like an empty one: null pointers, no marks, choice 0, and
// still a teaching hour.
TEST(GrelhaSemanal, UntouchedHourReadsAsEmpty) {
    GrelhaSemanal g(5, 10);
    const Dia& d = g.GetDia(3);
    EXPECT_EQ(d.GetHora(4), nullptr);
    EXPECT_EQ(d.GetAulas(4), nullptr);
    EXPECT_FALSE(d.HasAulas(4));
    EXPECT_FALSE(d.IsProibida(4));
    EXPECT_EQ(d.GetEscolha(4), 0);
    EXPECT_FALSE(d.IsReservada(4));
    EXPECT_FALSE(d.IsHoraAlmoco(4));
    EXPECT_TRUE(d.IsHoraLectiva(4));
    EXPECT_FALSE(g.IsIntervalo(3, 4));
    EXPECT_FALSE(d.IsAulaFixa(4));
    // Checked last on purpose: the reads above must not have created a cell for hour 4.
    EXPECT_TRUE(d.GetCells().empty());
}

TEST(GrelhaSemanal, CellsCreatedOnFirstTouchStaySortedAndAreNeverRemoved) {
    GrelhaSemanal g(1, 10);
    g.SetProibicao(1, 5);
    g.SetProibicao(1, 3);
    // Hour 5 is touched a second time and must reuse its cell, so the list below is {3, 5} and not
    // {3, 5, 5}.
    g.SetProibicao(1, 5);
    EXPECT_EQ(CellHours(g.GetDia(1)), (std::vector<int>{3, 5}));
    Place(g, 1, 9);
    // A choice and a lunch mark create cells just as a lesson or a prohibition does; hours 1 and 4
    // arrive after 9 and must still be sorted in before it.
    g.SetEscolha(1, 1, 2);
    g.SetHoraAlmoco(1, 4);
    EXPECT_EQ(CellHours(g.GetDia(1)), (std::vector<int>{1, 3, 4, 5, 9}));
    // Emptying or clearing leaves the cells in place.
    g.ClearProibicao(1, 3);
    g.RemoveAulasHoras(1, 9, 1);
    g.Limpar();
    EXPECT_EQ(CellHours(g.GetDia(1)), (std::vector<int>{1, 3, 4, 5, 9}));
    EXPECT_EQ(g.GetNumAulasColocadas(), 0);
}

TEST(GrelhaSemanal, ProhibitionAndChoiceAreIndependent) {
    // The two marks share hour 2 but are stored side by side; setting the prohibition after the
    // choice must not overwrite the 2.
    GrelhaSemanal g(1, 10);
    g.SetEscolha(1, 2, 2);
    g.SetProibicao(1, 2);
    EXPECT_TRUE(g.IsProibida(1, 2));
    EXPECT_EQ(g.GetEscolha(1, 2), 2);
    // Clearing preferences takes the prohibition first and leaves the choice.
    g.ClearPreferencias();
    EXPECT_FALSE(g.IsProibida(1, 2));
    EXPECT_EQ(g.GetEscolha(1, 2), 2);
    // The second call finds no prohibition left, so this time the choice goes. Removing both marks
    // from an hour therefore takes two calls.
    g.ClearPreferencias();
    EXPECT_EQ(g.GetEscolha(1, 2), 0);
}

// The free window hour 5 divides the day. The morning has lessons at 1 and 3, so hour 2 is its
// gap; the afternoon has 6 and 8, so hour 7 is its gap. Hours 4 and 9 are free too, but each
// follows the last lesson of its half and does not count.
TEST(GrelhaSemanal, LunchSplitsTheDayForGaps) {
    GrelhaSemanal g = LunchFixture();
    const Dia& d = g.GetDia(1);
    EXPECT_EQ(d.GetInicioIntervaloAlmoco(), 5);
    // The free lunch hour is 5 while the expected value is 4, one lower than the hour number;
    // GetInicioIntervaloAlmoco, just above, gives the hour number itself.
    EXPECT_EQ(d.GetHoraAlmoco(), 4);
    EXPECT_EQ(d.CountFuros(true), 1);
    EXPECT_EQ(d.CountFuros(false), 1);
    EXPECT_EQ(g.CountFuros(), 2);
    const struct {
        int hora;
        bool furo;
    } cases[] = {{1, false}, {2, true}, {3, false}, {4, false}, {5, false},
                 {6, false}, {7, true}, {8, false}, {9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hora);
        EXPECT_EQ(d.IsFuro(c.hora), c.furo);
    }
}

TEST(GrelhaSemanal, WithoutFreeLunchHourTheFirstHourAfterTheWindowSplits) {
    GrelhaSemanal g = LunchFixture();
    // Fills the last free hour of the window, so hours 5 and 6 are both taken and the split moves
    // to hour 7. The morning then holds 1, 3, 5 and 6, and hour 4 becomes a gap between 3 and 5.
    Place(g, 1, 5);
    const Dia& d = g.GetDia(1);
    EXPECT_EQ(d.CountFuros(true), 2); // hours 2 and 4
    EXPECT_EQ(d.CountFuros(false), 0);
    EXPECT_TRUE(d.IsFuro(4));
    // Hour 7 now opens the afternoon, whose one lesson is at 8. A free hour before the first
    // lesson of a half is no gap.
    EXPECT_FALSE(d.IsFuro(7));
}

// Between the lessons at 1 and 6 lie four empty hours; the break at 2 and the prohibition at 3
// drop out, which leaves 4 and 5.
TEST(GrelhaSemanal, GapsNeverCountBreaksOrProhibitedHours) {
    GrelhaSemanal g(1, 10);
    Place(g, 1, 1);
    Place(g, 1, 6);
    g.SetIntervalo(1, 2);
    g.SetProibicao(1, 3);
    const Dia& d = g.GetDia(1);
    // No lunch window: everything is morning; the afternoon half is empty.
    EXPECT_EQ(d.CountFuros(true), 2); // hours 4 and 5
    EXPECT_EQ(d.CountFuros(false), 0);
    EXPECT_FALSE(d.IsFuro(2));
    EXPECT_FALSE(d.IsFuro(3));
    EXPECT_TRUE(d.IsFuro(4));
}

TEST(GrelhaSemanal, EmptyDayLunchHour) {
    GrelhaSemanal g(1, 10);
    EXPECT_EQ(g.GetDia(1).GetInicioIntervaloAlmoco(), 0);
    // With no window the start reads 0 and the lunch hour -1, so callers must not use either as an
    // hour without a check.
    EXPECT_EQ(g.GetDia(1).GetHoraAlmoco(), -1);
}

TEST(GrelhaSemanal, ShrinkingDaysKeepsReservationMarks) {
    GrelhaSemanal g(5, 10);
    // A reservation leaves two things on day 4, hour 2: an item, which counts as placed, and a
    // reserved mark. They part ways when the grid shrinks.
    g.AddReserva(new AulaSala(QStringLiteral("Obras")), 4, 2);
    g.SetProibicao(5, 3);
    Place(g, 5, 4);
    Place(g, 1, 1);
    EXPECT_EQ(g.GetNumAulasColocadas(), 3);
    g.SetDimensao(3);
    EXPECT_EQ(g.GetNumDias(), 3);
    // Days 4 and 5 lose their items, so the count falls from 3 to 1, the lesson on day 1.
    EXPECT_EQ(g.GetNumAulasColocadas(), 1);
    g.SetDimensao(5);
    EXPECT_FALSE(g.GetDia(4).HasAulas(2));
    // After growing back, day 4 has no lesson but still its reserved mark, whereas the prohibition
    // on day 5 is gone.
    EXPECT_TRUE(g.GetDia(4).IsReservada(2));
    EXPECT_FALSE(g.GetDia(5).IsProibida(3));
    EXPECT_FALSE(g.GetDia(5).HasAulas(4));
    EXPECT_TRUE(g.GetDia(1).HasAulas(1));
}

TEST(GrelhaSemanal, DayOutsideTheGridThrows) {
    GrelhaSemanal g(5, 10);
    // Both ends are tried for 5 days: 0 and 6 throw, for reads as well as writes, and 5 is
    // accepted.
    EXPECT_THROW(g.SetProibicao(0, 1), std::invalid_argument);
    EXPECT_THROW(g.SetProibicao(6, 1), std::invalid_argument);
    EXPECT_THROW(g.GetEscolha(6, 1), std::invalid_argument);
    EXPECT_NO_THROW(g.SetProibicao(5, 1));
}

TEST(GrelhaSemanal, CopyAnswersAsItsSource) {
    GrelhaSemanal g = LunchFixture();
    // Adds marks on hours without lessons, so the loop below compares texts of marked and unmarked
    // hours.
    g.SetProibicao(1, 10);
    g.SetEscolha(1, 9, 3);
    GrelhaSemanal copy(g);
    EXPECT_EQ(copy.CountFuros(), g.CountFuros());
    EXPECT_EQ(copy.GetNumHorasLivres(), g.GetNumHorasLivres());
    EXPECT_EQ(copy.GetNumAulasColocadas(), 4);
    EXPECT_EQ(CellHours(copy.GetDia(1)), CellHours(g.GetDia(1)));
    QString a, b;
    for (int h = 1; h <= 10; ++h) {
        EXPECT_EQ(copy.GetTextoHora(1, h, a, true), g.GetTextoHora(1, h, b, true));
        EXPECT_EQ(a, b);
    }
    // Deep: the copy's items are its own.
    EXPECT_NE(copy.GetDia(1).GetAulas(1)->front(), g.GetDia(1).GetAulas(1)->front());
}

TEST(GrelhaSemanal, MarkTexts) {
    GrelhaSemanal g(1, 10);
    g.SetProibicao(1, 1);
    g.SetEscolha(1, 2, 1);
    g.SetEscolha(1, 3, 2);
    g.SetEscolha(1, 4, 3);
    g.AddReserva(new AulaSala(QStringLiteral("Reunião")), 1, 5);
    QString t;
    const struct {
        int hora;
        bool marcas;
        const char* text;
    } cases[] = {
        {1, true, "Proibição\t"},
        {2, true, "1ª Escolha\t"},
        {3, true, "2ª Escolha\t"},
        {4, true, "3ª Escolha\t"},
        {5, false, "Reunião\t\n"},
        {5, true, ""},
        {6, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hora);
        // The return value tells whether there is any text. The same string is reused for each
        // case, so the empty results after "Reunião" also show that old text is cleared.
        EXPECT_EQ(g.GetTextoHora(1, c.hora, t, c.marcas), *c.text != 0);
        EXPECT_EQ(t, QString::fromUtf8(c.text));
    }
}

TEST(GrelhaSemanal, FreeHoursAndCounts) {
    GrelhaSemanal g(2, 8);
    Place(g, 1, 1);
    Place(g, 1, 1);
    g.SetProibicao(1, 2);
    g.SetIntervalo(1, 3); // a break hour is free
    g.SetEscolha(2, 4, 1);
    // Of 2 x 8 = 16 hours, two are not free: hour 1, taken once although it holds two lessons, and
    // the prohibited hour 2. The break and the choice stay free.
    EXPECT_EQ(g.GetNumHorasLivres(), 16 - 2);
    EXPECT_EQ(g.GetNumHorasProibidas(), 1);
    EXPECT_EQ(g.CountHorasEscolha(1), 1);
    // Counts occupied hours, not items: the two lessons in hour 1 give 1.
    EXPECT_EQ(g.GetDia(1).GetNumAulas(), 1);
    EXPECT_TRUE(g.HasAulasHora(1));
    EXPECT_FALSE(g.HasAulasHora(2));
    // The range starts at hour 1 and spans 2 hours, so it reaches the prohibited hour 2. A length
    // of 0 covers nothing, even when it starts on that hour.
    EXPECT_TRUE(g.HasProibicao(1, 1, 2));
    EXPECT_FALSE(g.HasProibicao(1, 2, 0));
}

TEST(GrelhaSemanal, ChangedFlagsAndClear) {
    GrelhaSemanal g(2, 8);
    g.ClearAlterado();
    EXPECT_FALSE(g.IsAlterado());
    g.SetProibicao(2, 3);
    // One mark raises the flag on the grid, the day and the hour, but not on the other day;
    // ClearAlterado on the grid then lowers it down to the hour.
    EXPECT_TRUE(g.IsAlterado());
    EXPECT_TRUE(g.GetDia(2).IsAlterado());
    EXPECT_FALSE(g.GetDia(1).IsAlterado());
    EXPECT_TRUE(g.GetDia(2).GetHora(3)->IsAlterada());
    g.ClearAlterado();
    EXPECT_FALSE(g.GetDia(2).GetHora(3)->IsAlterada());
    // Clearing a mark that is not set changes nothing in the day.
    g.ClearEscolha(2, 3);
    EXPECT_FALSE(g.GetDia(2).IsAlterado());
}

TEST(GrelhaSemanal, SupportLessonIteration) {
    GrelhaSemanal g(2, 8);
    Place(g, 1, 2, 7);
    Place(g, 2, 5, 7);
    Place(g, 2, 6, 3);
    std::vector<std::pair<int, int>> seen;
    // Key 7 selects two of the three lessons, visited by day and then by hour; the item with key 3
    // is passed over.
    g.ForEachHoraCom([&](int d, int h, const Hora*) { seen.emplace_back(d, h); }, 7);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 5}}));
    int n = 0;
    // The returned 2 is not the number of lessons: the callback runs 3 times.
    EXPECT_EQ(g.ForEachAula([&](int, int, const Aula*) { ++n; }), 2);
    EXPECT_EQ(n, 3);
}

} // namespace
