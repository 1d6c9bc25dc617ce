/*
 * Checks how classes are put into meeting groups, how those groups get their dates, and how
 * meeting days and hours are read and compared. Agrupa takes the classes, the teachers who may
 * float between meetings, the term and the days, and yields groups in which no two classes share a
 * teacher who does not float. Baralha then moves classes between existing groups by random draws,
 * merges groups of a single class and dates the result. Scripted draws stand in for the random
 * source, so each move can be foretold. Grupos turns each group into its class names joined by
 * spaces, so one string list checks both membership and order.
 */
#include "ReunioesFixture.h"

#include "meetings/ReuniaoGrupos.h"

#include <deque>
#include <optional>

namespace {

// The text for a group without a date, and also for a group index that does not exist.
const QString kSemData = QStringLiteral("Data inexistente");

// Three meeting times over two days, which the groups number straight through: 0 is the 12th at
// 14:00, 1 the 12th at 15:30 and 2 the 13th at 9:00.
std::vector<CReuniaoDiaData> DiasJunho() {
    return Dias({{QStringLiteral("12/06/2024"), {QStringLiteral("14:00"), QStringLiteral("15:30")}},
                 {QStringLiteral("13/06/2024"), {QStringLiteral("9:00")}}});
}

// Draws given in advance; counts the draws asked for.
struct Sorteios {
    std::deque<std::optional<std::uint32_t>> valores;
    int pedidos = 0;
    // The function returned holds a pointer to this object, so the object must outlive every call.
    // Draws used up by one Baralha stay used up for the next.
    CReuniaoGrupos::Sorteio Fonte() {
        return [this]() -> std::optional<std::uint32_t> {
            // Counted before the list is looked at, so a draw asked for after the values ran out
            // counts too.
            ++pedidos;
            // An exhausted list answers as a failed draw does, with no value.
            if (valores.empty())
                return std::nullopt;
            const auto v = valores.front();
            valores.pop_front();
            return v;
        };
    }
};

} // namespace

// Three classes where 7A shares a teacher with 7B and with 7D.
class Agrupamento : public ::testing::Test {
protected:
    // 7A is tied to 7B through Ana and to 7D through Rui. 7B and 7D have no teacher in common, so
    // they alone can meet together.
    void SetUp() override {
        p1 = e.Docente(1, QStringLiteral("Ana"));
        p2 = e.Docente(2, QStringLiteral("Rui"));
        a = e.Turma(QStringLiteral("7A"), {p1, p2});
        b = e.Turma(QStringLiteral("7B"), {p1, e.Docente(3, QStringLiteral("Eva"))});
        d = e.Turma(QStringLiteral("7D"), {p2, e.Docente(4, QStringLiteral("Luís"))});
    }
    EscolaReunioes e;
    ProfessorHorario* p1;
    ProfessorHorario* p2;
    TurmaHorario* a;
    TurmaHorario* b;
    TurmaHorario* d;
};

TEST_F(Agrupamento, ClassesSharingATeacherMeetApartUnlessTheTeacherFloats) {
    CReuniaoGrupos h;
    // The classes go in out of name order, yet the group of 7A is expected first.
    h.Agrupa({b, d, a}, {}, &e.epoca, nullptr);
    EXPECT_EQ(Grupos(h), (QStringList{"7A", "7B 7D"}));

    CReuniaoGrupos volantes;
    // Both shared teachers have to float: Ana is what keeps 7A from 7B, and Rui what keeps it from
    // 7D. With both free, the three classes fit in one group.
    volantes.Agrupa({b, d, a}, {p1, p2}, &e.epoca, nullptr);
    EXPECT_EQ(Grupos(volantes), (QStringList{"7A 7B 7D"}));
}

TEST_F(Agrupamento, InactiveClassesAndClassesWithoutAssignmentsAreLeftOut) {
    TurmaHorario* vazia = e.AddTurma(QStringLiteral("7E"));
    e.Inactiva(d);
    CReuniaoGrupos h;
    // 7D has been made inactive and 7E was added without a teacher assignment, so of the four
    // classes passed only two are grouped and counted.
    h.Agrupa({a, b, d, vazia}, {}, &e.epoca, nullptr);
    EXPECT_EQ(Grupos(h), (QStringList{"7A", "7B"}));
    EXPECT_EQ(h.GetNumTurmas(), 2);
}

TEST_F(Agrupamento, WithoutDaysEveryGroupHasNoDate) {
    CReuniaoGrupos h;
    // An empty list of days, as opposed to the null pointer of the other tests: the grouping is
    // the same and no group gets a date.
    const std::vector<CReuniaoDiaData> semDias;
    h.Agrupa({a, b, d}, {}, &e.epoca, &semDias);
    ASSERT_EQ(h.GetNumGrupos(), 2);
    EXPECT_EQ(h.GetDataTexto(0), kSemData);
    EXPECT_EQ(h.GetDataTexto(1), kSemData);
    // There are only two groups, so index 5 is out of range and reads like an undated group.
    EXPECT_EQ(h.GetDataTexto(5), kSemData);
    EXPECT_EQ(h.GetDataReuniao(0), CDateTime());
}

TEST(AgrupamentoOrdem, MeetingOrdersKeepClassesApartOrTogether) {
    EscolaReunioes e;
    // The third argument is the meeting order. No teacher is shared here, so the orders alone
    // decide the groups: 8X and 8Z have order 2 and meet together, 8Y has order 3 and meets apart.
    TurmaHorario* x = e.Turma(QStringLiteral("8X"), {e.Docente(1, QStringLiteral("Ana"))}, 2);
    TurmaHorario* y = e.Turma(QStringLiteral("8Y"), {e.Docente(2, QStringLiteral("Rui"))}, 3);
    TurmaHorario* z = e.Turma(QStringLiteral("8Z"), {e.Docente(3, QStringLiteral("Eva"))}, 2);
    const auto dias = DiasJunho();
    CReuniaoGrupos h;
    h.Agrupa({x, y, z}, {}, &e.epoca, &dias);
    EXPECT_EQ(Grupos(h), (QStringList{"8X 8Z", "8Y"}));
    // A meeting order counts from 1 over all the times: order 2 is index 1, the second time of the
    // first day, and order 3 is index 2, the first time of the second day.
    EXPECT_EQ(h.GetDataTexto(0), QStringLiteral("12-06-2024 15:30"));
    EXPECT_EQ(h.GetDataTexto(1), QStringLiteral("13-06-2024 09:00"));
}

TEST(AgrupamentoDatas, MeetingTimesRunDayAfterDayAndFreeOnesGoToUndatedGroups) {
    EscolaReunioes e;
    ProfessorHorario* ana = e.Docente(1, QStringLiteral("Ana"));
    // Order 2 ties 9A to the second time, 15:30. 9B has no order and shares Ana, so it needs a
    // group of its own and takes a time that is left.
    TurmaHorario* a = e.Turma(QStringLiteral("9A"), {ana}, 2);
    TurmaHorario* b = e.Turma(QStringLiteral("9B"), {ana});
    const auto dias = DiasJunho();
    CReuniaoGrupos h;
    h.Agrupa({a, b}, {}, &e.epoca, &dias);

    // Index 2 runs past the two times of the 12th and lands on the first of the 13th. Index 3 and
    // a negative index give the default date.
    EXPECT_EQ(h.GetDataReuniao(2).Format("%d-%m-%Y %H:%M"), QStringLiteral("13-06-2024 09:00"));
    EXPECT_EQ(h.GetDataReuniao(3), CDateTime());
    EXPECT_EQ(h.GetDataReuniao(-1), CDateTime());
    // The undated group took the first free time and comes first in date order.
    EXPECT_EQ(Grupos(h), (QStringList{"9B", "9A"}));
    EXPECT_EQ(h.GetDataTexto(0), QStringLiteral("12-06-2024 14:00"));
    EXPECT_EQ(h.GetDataTexto(1), QStringLiteral("12-06-2024 15:30"));
    // The way back from a date to its index: 15:30 on the 12th is time 1.
    EXPECT_EQ(h.GetIndiceReuniao(h.GetData(1)), 1);
}

TEST(AgrupamentoDatas, ADayNamedWithoutADateGivesNoMeetingTimes) {
    EscolaReunioes e;
    TurmaHorario* a = e.Turma(QStringLiteral("9A"), {e.Docente(1, QStringLiteral("Ana"))});
    // The first day has an hour but its name is no date. That hour still holds index 0, which
    // reads as the default date, and the group is dated from the next day.
    const auto dias = Dias({{QStringLiteral("Novo Dia"), {QStringLiteral("14:00")}},
                            {QStringLiteral("13/06/2024"), {QStringLiteral("9:00")}}});
    CReuniaoGrupos h;
    h.Agrupa({a}, {}, &e.epoca, &dias);
    EXPECT_EQ(h.GetDataReuniao(0), CDateTime());
    EXPECT_EQ(h.GetDataTexto(0), QStringLiteral("13-06-2024 09:00"));
}

TEST(HorasReuniao, TimesHalfASecondApartAreTheSameHour) {
    auto dias = Dias({{QStringLiteral("12/06/2024"), {QStringLiteral("9:00"), QStringLiteral("10:00:00")}}});
    // Ten o'clock as a fraction of a day plus 0.4 of a second, a day having 86400 seconds.
    const CDateTime quase(10.0 / 24.0 + 0.4 / 86400.0);
    EXPECT_TRUE(MesmaHoraReuniao(dias[0].GetItemHora(1).m_Hora, quase));
    EXPECT_EQ(dias[0].IndexOfHora(quase), 1);
    // A caller cannot tell this 0 from a real match on the first hour.
    EXPECT_EQ(dias[0].IndexOfHora(CDateTime(11.0 / 24.0)), 0); // no match reads as the first
    CDateTime invalida(quase);
    invalida.SetStatus(CDateTime::invalid);
    // An invalid time matches nothing, not even itself.
    EXPECT_FALSE(MesmaHoraReuniao(invalida, invalida));

    // Hours stay in time order; a new id follows the largest.
    CDateTime oito;
    ASSERT_TRUE(DatasReuniao::LeHora(QStringLiteral("8:00"), oito));
    dias[0].AddHora(CReuniaoHoraData(1, 2, dias[0].GetNovoIDHora(), oito));
    // The hour added last has the new id 3, after 1 and 2, yet stands at position 0 because 8:00
    // comes before 9:00.
    EXPECT_EQ(dias[0].GetItemHora(0).m_IDHora, 3);
    dias[0].RemoveHora(1);
    EXPECT_EQ(dias[0].GetNumHoras(), 2);
}

TEST(DatasReuniaoTexto, DaysAndHoursAreReadStrictly) {
    // Each text goes through both readers, so a date must also fail as an hour and the reverse.
    // One-digit days, months and hours pass, but years need four digits and minutes two. 31/02 and
    // 24:00 have the right shape and fail on their value.
    struct Caso {
        const char* texto;
        bool data;
        bool hora;
    } casos[] = {{"3/6/2024", true, false},    {"03/06/2024", true, false}, {"31/02/2024", false, false},
                 {"2024-06-03", false, false}, {"3/6/24", false, false},    {"Novo Dia", false, false},
                 {"14:30", false, true},       {"9:05:50", false, true},    {"24:00", false, false},
                 {"14h30", false, false},      {"14:3", false, false}};
    for (const Caso& c : casos) {
        CDateTime v;
        EXPECT_EQ(DatasReuniao::LeData(QString::fromUtf8(c.texto), v), c.data) << c.texto;
        EXPECT_EQ(DatasReuniao::LeHora(QString::fromUtf8(c.texto), v), c.hora) << c.texto;
    }
    CDateTime d;
    ASSERT_TRUE(DatasReuniao::LeData(QStringLiteral("3/6/2024"), d));
    // Written back, day and month are padded to two digits.
    EXPECT_EQ(DatasReuniao::TextoData(d), QStringLiteral("03/06/2024"));
}

// 7A and 7B share a teacher, as do 7C and 7D: grouped as {7A 7C}, {7B 7D}.
class Baralhar : public ::testing::Test {
protected:
    void SetUp() override {
        ProfessorHorario* p1 = e.Docente(1, QStringLiteral("Ana"));
        ProfessorHorario* p2 = e.Docente(2, QStringLiteral("Rui"));
        a = e.Turma(QStringLiteral("7A"), {p1});
        b = e.Turma(QStringLiteral("7B"), {p1});
        c = e.Turma(QStringLiteral("7C"), {p2});
        d = e.Turma(QStringLiteral("7D"), {p2});
        h.Agrupa({a, b, c, d}, {}, &e.epoca, nullptr);
        // The scripted draws below rely on this exact start. A fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_EQ(Grupos(h), (QStringList{"7A 7C", "7B 7D"}));
    }
    EscolaReunioes e;
    TurmaHorario *a, *b, *c, *d;
    CReuniaoGrupos h;
};

// A move uses two draws: the group that loses its last class, then the group that class should
// join. A draw is spread over the number of groups, so 0 picks the first and 0x80000000, half of
// the 32-bit range, picks the second, whether there are two groups or three.
TEST_F(Baralhar, ScriptedDrawsMoveTheLastClassOfAGroup) {
    Sorteios s;
    s.valores = {0u, 0x80000000u,  // 7C from group 1 conflicts with 7D: a group of its own
                 std::nullopt,     // a failed draw: the move is skipped
                 0x80000000u, 0u}; // 7D from group 2 joins 7A
    h.Baralha(3, s.Fonte());
    // {7A 7D}, {7B}, {7C}: then the single 7C joins 7B, the first group it does not conflict with.
    EXPECT_EQ(Grupos(h), (QStringList{"7A 7D", "7B 7C"}));
    // Two draws, one and two for the three moves: the failed first draw ends its move without
    // asking for the second.
    EXPECT_EQ(s.pedidos, 5);
}

TEST_F(Baralhar, ClassesWithAMeetingOrderStay) {
    // The last argument is the meeting order, given to 7C after SetUp has already grouped it.
    c->SetDirector(nullptr, nullptr, nullptr, nullptr, 1);
    Sorteios s;
    // The same pair that makes the first move of the test above pick 7C.
    s.valores = {0u, 0x80000000u};
    h.Baralha(1, s.Fonte());
    EXPECT_EQ(Grupos(h), (QStringList{"7A 7C", "7B 7D"}));
}

TEST(BaralharSemMovimentos, ZeroMovesOnlyMergeSingleClassesAndDateGroups) {
    EscolaReunioes e;
    TurmaHorario* a = e.Turma(QStringLiteral("7A"), {e.Docente(1, QStringLiteral("Ana"))});
    TurmaHorario* b = e.Turma(QStringLiteral("7B"), {e.Docente(2, QStringLiteral("Rui"))});
    const auto dias = DiasJunho();
    // The days are given on construction, since these groups are added by hand and never pass
    // through Agrupa.
    CReuniaoGrupos h(&dias);
    h.AddGrupo(CReuniaoGrupo(a));
    h.AddGrupo(CReuniaoGrupo(b));
    Sorteios s;
    h.Baralha(0, s.Fonte());
    // Without moves no draw is asked for, but the two single classes, which share no teacher,
    // still end up in one group with the first time.
    EXPECT_EQ(s.pedidos, 0);
    EXPECT_EQ(Grupos(h), (QStringList{"7A 7B"}));
    EXPECT_EQ(h.GetDataTexto(0), QStringLiteral("12-06-2024 14:00"));

    CReuniaoGrupos vazia;
    // With no groups there is nothing to move, so five moves ask for no draw either.
    vazia.Baralha(5, s.Fonte());
    EXPECT_EQ(s.pedidos, 0);
}

TEST(GrupoReuniao, ClassesKeepNameOrderAndTheirRooms) {
    EscolaReunioes e;
    SalaHorario* s12 = e.AddSala(QStringLiteral("S12"));
    // 7B has S12 as its own room, and a class joining a group brings its room along. 7A has none
    // and reads as an empty text.
    TurmaHorario* b = e.Turma(QStringLiteral("7B"), {}, 0, s12);
    TurmaHorario* a = e.Turma(QStringLiteral("7A"), {});
    CReuniaoGrupo g(b);
    g.AddTurma(a);
    // Adding a class that is already in the group changes nothing.
    g.AddTurma(a);
    ASSERT_EQ(g.GetNumTurmas(), 2);
    EXPECT_EQ(g.GetTurma(0), a);
    EXPECT_EQ(g.GetSala(b), QStringLiteral("S12"));
    EXPECT_EQ(g.GetSala(a), QString());
    // Rooms are set by position in name order, so 0 is 7A although 7B was there first. Position 7
    // does not exist and is ignored.
    g.SetSala(0, QStringLiteral("S1"));
    g.SetSala(7, QStringLiteral("S9"));
    g.RemoveTurma(b);
    EXPECT_EQ(g.GetSala(a), QStringLiteral("S1"));
    // A class outside the group reads as having no room, even though 7B had S12 while it was in.
    EXPECT_EQ(g.GetSala(b), QString());
}
