/*
 * Tests what timetables share through their base class: change flags, copying, the lunch window,
 * information rows, clearing and the lock. PlainHorario adds only the required overrides and
 * Place, which puts a support lesson into a cell the way a locked operation would. Two flags are
 * followed throughout, one for "changed" and one for "to be saved", and several tests reset both
 * before the step they examine. The last tests hold the lock from outside or change one timetable
 * from two threads, which works because the lock can be taken again by its holder.
 */
#include "model/TemHorario.h"
#include "model/AulaApoio.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The smallest concrete timetable: the base behaviour only.
class PlainHorario : public TemHorario {
public:
    PlainHorario(int dias, int horas) : TemHorario(dias, horas, TIPO_TURMA, nullptr) {}
    // The base class copy does the real work: it marks the copy as changed and gives it a lock of
    // its own.
    PlainHorario(const PlainHorario&) = default;
    QString GetNome() const override { return QStringLiteral("plain"); }
    bool IsSame(const TemHorario* other) const override { return other == this; }
    bool IsLess(const TemHorario* other) const override { return this < other; }

    void Place(int dia, int hora, int codigo = 1) {
        // Cell, number of placed lessons and flags change under one lock, so another thread cannot
        // see or alter a half-finished placement.
        std::lock_guard lock(GetLock());
        m_pGrelha->GetDia(dia).AddAula(new AulaApoio(codigo, nullptr), hora);
        m_pGrelha->SetAlterado();
        m_pGrelha->AddAulasColocadas(1);
        SetAlterado(true);
    }
};

TEST(TemHorario, NewTimetable) {
    PlainHorario t(5, 10);
    int x = 0, y = 0;
    t.GetPosicaoLegenda(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(t.IsAlterado());
    EXPECT_FALSE(t.IsGravar());
    // Starts non-empty to show that GetCodigo overwrites the text when there is no code.
    QString codigo = QStringLiteral("x");
    t.GetCodigo(codigo);
    EXPECT_TRUE(codigo.isEmpty());
    EXPECT_EQ(t.GetCodigoTipo(), -1);
    // Units per hour and term are reached through the solution. This timetable has none, so the
    // answers are 0 and null.
    EXPECT_EQ(t.GetTemposHora(), 0.0);
    EXPECT_EQ(t.GetEpoca(), nullptr);
    EXPECT_FALSE(t.HasAulas());
}

TEST(TemHorario, Flags) {
    PlainHorario t(5, 10);
    t.SetPosicaoLegenda(30, 40);
    EXPECT_TRUE(t.IsAlterado());
    EXPECT_TRUE(t.IsGravar());
    t.ClearGravar();
    EXPECT_TRUE(t.IsAlterado());
    EXPECT_FALSE(t.IsGravar());
    // Clearing the changed flag sets the save flag again. To start with both clear, call
    // SetAlterado(false) first and ClearGravar second, as the tests below do; the other order
    // leaves the save flag set.
    t.SetAlterado(false);
    EXPECT_FALSE(t.IsAlterado());
    EXPECT_TRUE(t.IsGravar());
}

TEST(TemHorario, CopyIsChangedAndAnswersAsItsSource) {
    PlainHorario t(2, 8);
    t.Place(1, 1);
    t.Place(1, 4);
    t.SetProibicao(2, 3);
    t.SetEscolha(2, 5, 2);
    // The source has both flags clear, so the flags found on the copy are set by copying and not
    // taken over.
    t.SetAlterado(false);
    t.ClearGravar();
    PlainHorario copy(t);
    EXPECT_TRUE(copy.IsAlterado());
    EXPECT_TRUE(copy.IsGravar());
    EXPECT_EQ(copy.GetNumHorasLivres(), t.GetNumHorasLivres());
    // Lessons at hours 1 and 4 leave hours 2 and 3 as gaps, counted as 2.
    EXPECT_EQ(copy.GetGrelha()->CountFuros(), 2);
    EXPECT_TRUE(copy.IsProibida(2, 3));
    EXPECT_EQ(copy.GetEscolha(2, 5), 2);
    EXPECT_TRUE(copy.IsFuro(1, 2));
    // The copy's lock is its own.
    EXPECT_NE(&copy.GetLock(), &t.GetLock());
}

TEST(TemHorario, LunchWindowSkipsBreakHours) {
    PlainHorario t(3, 8);
    t.SetIntervalo(6);
    t.SetAlterado(false);
    t.ClearGravar();
    // Hour 6 is a break, so only hour 5 is marked on each day, yet the window still reports its
    // end as 6. Changing the window sets the save flag but not the changed flag.
    t.SetAlmoco(5, 6, 1);
    for (int d = 1; d <= 3; ++d) {
        EXPECT_TRUE(t.GetGrelha()->GetDia(d).IsHoraAlmoco(5));
        EXPECT_FALSE(t.GetGrelha()->GetDia(d).IsHoraAlmoco(6));
    }
    EXPECT_TRUE(t.IsGravar());
    EXPECT_FALSE(t.IsAlterado());
    EXPECT_EQ(t.GetInicioAlmoco(), 5);
    EXPECT_EQ(t.GetFimAlmoco(), 6);
    EXPECT_EQ(t.GetDuracaoAlmoco(), 1);

    PlainHorario u(3, 8);
    // A window starting at 0 marks nothing and creates no cells, but its end is still stored.
    // ClearAlmoco later uses the same start of 0 for "no window".
    u.SetAlmoco(0, 6, 1);
    EXPECT_TRUE(u.GetGrelha()->GetDia(1).GetCells().empty());
    EXPECT_EQ(u.GetFimAlmoco(), 6);
    u.SetAlmoco(5, 6, 1);
    u.ClearAlmoco();
    EXPECT_FALSE(u.GetGrelha()->GetDia(1).IsHoraAlmoco(5));
    EXPECT_EQ(u.GetInicioAlmoco(), 0);
}

TEST(TemHorario, RemovingNothingLeavesTheFlags) {
    PlainHorario t(2, 8);
    t.Place(1, 2);
    t.SetAlterado(false);
    t.ClearGravar();
    // Support lessons have no assignment: nothing of any assignment lies here.
    t.RemoveAulasDiscHoras(1, 1, 4, nullptr);
    EXPECT_FALSE(t.IsAlterado());
    EXPECT_FALSE(t.IsGravar());
    EXPECT_EQ(t.GetGrelha()->GetNumAulasColocadas(), 1);
}

TEST(TemHorario, SetInfoSplitsRows) {
    PlainHorario t(1, 1);
    // A row counts only if it has a tab. Text without one is dropped, such as "resto" after a
    // complete row, while a last row without its newline is kept.
    const struct {
        const char* text;
        int rows;
        QStringList labels;
        QStringList values;
    } cases[] = {
        {"MAT\tA1\nFIS\tB2\n", 2, {"MAT", "FIS"}, {"A1", "B2"}},
        {"MAT\tA1\nresto", 1, {"MAT"}, {"A1"}},
        {"MAT\tA1", 1, {"MAT"}, {"A1"}},
        {"sem tab", 0, {}, {}},
        {"", 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(t.SetInfo(QString::fromUtf8(c.text), QLatin1Char('\t')), c.rows);
        EXPECT_EQ(t.GetInfoLabels(), c.labels);
        EXPECT_EQ(t.GetInfoValues(), c.values);
    }
}

TEST(TemHorario, LimparEmptiesEverythingButReservations) {
    PlainHorario t(2, 8);
    t.Place(1, 1);
    t.SetProibicao(1, 2);
    t.SetAlmoco(4, 5, 1);
    t.SetIntervalo(7);
    // Prohibitions, the lunch window and the break go together with the lessons, so hour 7 becomes
    // a teaching hour again.
    t.Limpar();
    EXPECT_FALSE(t.HasAulas());
    EXPECT_FALSE(t.IsProibida(1, 2));
    EXPECT_FALSE(t.GetGrelha()->GetDia(1).IsHoraAlmoco(4));
    EXPECT_TRUE(t.IsHoraLectiva(7));
    EXPECT_TRUE(t.IsAlterado());
}

TEST(TemHorario, DayOutsideTheGridThrowsAndReleasesTheLock) {
    PlainHorario t(2, 8);
    EXPECT_THROW(t.SetProibicao(3, 1), std::invalid_argument);
    // The lock was released: another thread can take it.
    std::thread other([&] { t.SetProibicao(1, 1); });
    // The thread that got the exception could take its own lock again without noticing, so a
    // second thread has to try. If the lock were still held, this join would wait for ever.
    other.join();
    EXPECT_TRUE(t.IsProibida(1, 1));
    // Occupancy answers out-of-range days without error.
    EXPECT_FALSE(t.IsOcupada(3, 1));
    EXPECT_EQ(t.GetHorasOcupadasDia(9), 0);
}

TEST(TemHorario, LockIsReentrant) {
    PlainHorario t(2, 8);
    std::lock_guard outer(t.GetLock());
    // Every locked operation takes the lock again while its caller holds it, and does its work.
    t.SetProibicao(1, 1);
    EXPECT_TRUE(t.IsProibida(1, 1));
    t.Place(1, 2);
    EXPECT_TRUE(t.IsOcupada(1, 2));
    t.RemoveAllAulasDe(nullptr);
    t.Limpar();
    EXPECT_FALSE(t.IsOcupada(1, 2));
    EXPECT_FALSE(t.HasAulas());
    // Meanwhile the lock stays the caller's: another thread cannot take it.
    bool outro = true;
    std::thread([&] {
        outro = t.GetLock().try_lock();
        // If the lock was taken after all, it is given back before the thread ends; a mutex must
        // not outlive its owner while held.
        if (outro)
            t.GetLock().unlock();
    }).join();
    EXPECT_FALSE(outro);
}

TEST(TemHorario, TwoThreadsChangingOneTimetable) {
    PlainHorario t(5, 10);
    constexpr int kRounds = 10000;
    auto worker = [&t](int seed) {
        for (int i = 0; i < kRounds; ++i) {
            // Both threads work in every day but never in the same hour. On day 1, seed 0 uses
            // hours 1 and 6 and seed 3 uses hours 3 and 8. What they contend for is each day's
            // list of cells and the totals of the grid.
            const int dia = 1 + (i + seed) % 5;
            const int hora = 1 + (i * 7 + seed) % 10;
            t.SetProibicao(dia, hora);
            t.SetEscolha(dia, hora, 1 + i % 3);
            t.Place(dia, hora);
            t.ClearProibicao(dia, hora);
            // GetGrelha hands out the grid itself, so this removal is not locked by the timetable
            // and the caller has to hold the lock. It is held until the end of the round.
            std::lock_guard lock(t.GetLock());
            t.GetGrelha()->RemoveAulasHoras(dia, hora, 1);
        }
    };
    std::thread a(worker, 0);
    std::thread b(worker, 3);
    a.join();
    b.join();
    // Each round undoes its own lesson and prohibition, so both totals must return to 0; a lost
    // update in either thread would leave a difference.
    EXPECT_EQ(t.GetGrelha()->GetNumAulasColocadas(), 0);
    EXPECT_EQ(t.GetNumHorasProibidas(), 0);
    // Every cell exists once and the cells stay sorted.
    for (int d = 1; d <= 5; ++d) {
        // Hours start at 1 and must strictly increase, so a duplicate cell fails here as well as a
        // wrong order. The cells may remain, since choice levels are not cleared, but they must
        // hold no lesson.
        int last = 0;
        for (const Hora* h : t.GetGrelha()->GetDia(d).GetCells()) {
            EXPECT_GT(h->GetHora(), last);
            last = h->GetHora();
            EXPECT_EQ(h->GetCount(), 0);
        }
    }
}

} // namespace
