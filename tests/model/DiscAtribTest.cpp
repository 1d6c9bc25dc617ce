/*
 * Checks the assignment of a subject to a class: its label, identity, teachers, target units,
 * block durations and the lessons placed for it. A placed lesson stands in several grids at once,
 * those of the class, the assignment, its teachers and the room, and much of the code checks that
 * insertion, room changes, removal, copying and deletion keep them in step. Escola supplies the
 * school; AddDisc creates an assignment and Coloca places a block by day, hour and length. AulasDe
 * counts the lessons of one assignment in one cell of a grid. Days and hours count from 1.
 */
#include "EscolaFixture.h"
#include "support/RecordingMessageHandler.h"

#include "model/AulaPrf.h"
#include "model/AulaTurma.h"
#include "model/DiscTurmas.h"

#include <gtest/gtest.h>

namespace {

// The label is the subject, then the division, then the type in brackets. A division name wins
// over the number, so division 3 named "B" gives "MAT - B"; division 0 without a name and type 0
// each add nothing.
TEST(DiscAtribLabel, DivisionNameAndSuffix) {
    struct Caso {
        int divisao;
        QString turno;
        int tipo;
        QString esperado;
    };
    const Caso casos[] = {
        {2, QString(), 1, QStringLiteral("MAT - 2 (T)")},
        {0, QString(), 1, QStringLiteral("MAT (T)")},
        {3, QStringLiteral("B"), 3, QStringLiteral("MAT - B (T/P)")},
        {0, QString(), 0, QStringLiteral("MAT")},
    };
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    for (const Caso& c : casos) {
        // AddDisc takes, after the class and subject, the type, division, number of lessons,
        // hours, durations, teachers, the teachers' share and the division name.
        DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), c.tipo, c.divisao, 0, 0, {}, {}, 100, c.turno);
        EXPECT_EQ(d->GetNome(), c.esperado);
        EXPECT_EQ(d->GetDescricao(), c.esperado);
    }
}

// Being the same subject and sort order follow different rules: "a" and "A" are the same, yet "A"
// sorts first because its character code is lower. Code that sorts with IsMenorDisc cannot take
// two entries as different just because one is less. The type is part of the identity.
TEST(DiscAtribIdentity, DivisionNamesIgnoreCaseButOrderExactly) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* a = e.AddDisc(t, QStringLiteral("MAT"), 1, 1, 0, 0, {}, {}, 100, QStringLiteral("a"));
    DiscAtrib* b = e.AddDisc(t, QStringLiteral("MAT"), 1, 1, 0, 0, {}, {}, 100, QStringLiteral("A"));
    EXPECT_TRUE(a->IsMesmaDisc(b));
    EXPECT_EQ(a->GetNomeTurno(), QStringLiteral("a"));
    EXPECT_EQ(b->GetNomeTurno(), QStringLiteral("A"));
    EXPECT_TRUE(b->IsMenorDisc(a));
    EXPECT_FALSE(a->IsMenorDisc(b));
    DiscAtrib* pratica = e.AddDisc(t, QStringLiteral("MAT"), 2, 1, 0, 0, {}, {}, 100, QStringLiteral("a"));
    EXPECT_FALSE(a->IsMesmaDisc(pratica));
}

// Teachers are added as Rui, Ana, Luís with numbers 1, 2, 3, so neither the order of adding nor
// the number explains the result. FindProfessor goes by number and gives null when the assignment
// has no such teacher.
TEST(DiscAtribTeachers, ListedInNameOrder) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* rui = e.AddProfessor(1, QStringLiteral("Rui"));
    ProfessorHorario* ana = e.AddProfessor(2, QStringLiteral("Ana"));
    ProfessorHorario* luis = e.AddProfessor(3, QStringLiteral("Luís"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 0, 0, {}, {rui, ana, luis});
    ASSERT_EQ(d->GetNumProfessores(), 3);
    EXPECT_EQ(d->GetProfessores()[0], ana);
    EXPECT_EQ(d->GetProfessores()[1], luis);
    EXPECT_EQ(d->GetProfessores()[2], rui);
    // Each name is followed by a tab and a newline, the last one included.
    EXPECT_EQ(d->GetTextoProfessores(), QStringLiteral("Ana\t\nLuís\t\nRui\t\n"));
    EXPECT_EQ(d->FindProfessor(3), luis);
    EXPECT_EQ(d->FindProfessor(9), nullptr);
}

// The target is the hours times the units per hour. 2.0 x 1.25 = 2.5 becomes 3, where rounding
// half to even would give 2, and 3.0 x 0.5 = 1.5 becomes 2.
TEST(DiscAtribUnits, TargetIsRoundedHalfUp) {
    struct Caso {
        double temposHora;
        double horas;
        int alvo;
    };
    for (const Caso& c : {Caso{2.0, 2.5, 5}, Caso{2.0, 1.25, 3}, Caso{1.0, 3.0, 3}, Caso{3.0, 0.5, 2}}) {
        Escola e(5, 10, c.temposHora);
        DiscAtrib* d = e.AddDisc(e.AddTurma(QStringLiteral("10A")), QStringLiteral("MAT"), 1, 0, 1, c.horas);
        EXPECT_EQ(d->GetTemposAlvo(), c.alvo) << c.temposHora << " x " << c.horas;
        // Nothing is placed yet, so the units still to place equal the whole target.
        EXPECT_EQ(d->GetTemposPorColocar(), c.alvo);
    }
}

TEST(DiscAtribDurations, IllDefinedDurationsAreReportedOnceAndPadded) {
    ScopedMessageRecorder recorder;
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    // Three lessons of 6 units in total, but two durations that add up to 4.
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 3, 6.0, {2, 2});
    d->CheckDuracoes();
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->errors.front(),
              QStringLiteral("Disciplina: MAT (T) da turma 10A tem as durações das aulas mal definidas.  "));
    // The missing duration is filled with 0, so the list has one entry per lesson even though its
    // sum is still short.
    EXPECT_EQ(d->GetDuracoes(), (std::vector<unsigned>{2, 2, 0}));

    DiscAtrib* boa = e.AddDisc(t, QStringLiteral("FIS"), 1, 0, 2, 4.0, {2, 2});
    boa->CheckDuracoes();
    // Two durations for two lessons, 2 + 2 = 4 units: no new message, so the count stays at the
    // one from before.
    EXPECT_EQ(recorder->errors.size(), 1);
}

TEST(DiscAtribDurations, CurrentDurationsPutPlacedBlocksFirst) {
    struct Caso {
        const char* nome;
        int numAulas;
        double horas;
        std::vector<unsigned> duracoes;
        std::vector<int> blocos; // lengths of placed blocks, one per day from day 1
        std::vector<unsigned> esperado;
    };
    // 7 units over 3 lessons give 2 each and the unit left over goes to the first: 3, 2, 2. Two
    // units for three lessons stay one block. A placed 2 that matches a duration is moved to the
    // front, so {3, 2} gives {2, 3}. A placed 2 that matches neither 3 leaves 6 - 2 = 4 units for
    // the one lesson still to place.
    const Caso casos[] = {
        {"spread over the lessons", 3, 7, {}, {}, {3, 2, 2}},
        {"fewer units than lessons", 3, 2, {}, {}, {2}},
        {"placed block matched", 2, 5, {3, 2}, {2}, {2, 3}},
        {"placed block unmatched", 2, 6, {3, 3}, {2}, {2, 4}},
    };
    for (const Caso& c : casos) {
        Escola e;
        TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
        DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, c.numAulas, c.horas);
        for (unsigned u : c.duracoes)
            d->AddDuracao(u);
        // One block a day, each from hour 2, so blocks never touch and are not read as one longer
        // lesson.
        int dia = 1;
        for (int n : c.blocos)
            e.Coloca(d, dia++, 2, n);
        // The current durations depend on what is placed, so they are worked out after the blocks
        // are in.
        d->ActualizaDuracoes();
        EXPECT_EQ(d->GetDuracoesActuais(), c.esperado) << c.nome;
    }
}

TEST(DiscAtribPlacement, RunFillsClassAssignmentAndTeacherGrids) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p1 = e.AddProfessor(1, QStringLiteral("Ana"));
    ProfessorHorario* p2 = e.AddProfessor(2, QStringLiteral("Rui"));
    SalaHorario* sala = e.AddSala(QStringLiteral("S1"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 3, {3}, {p1, p2});

    // One run is placed by three calls: on the class, on the assignment, which also reaches its
    // teachers, and on the room. The counts of 1 below show that no grid is missed or filled
    // twice.
    ASSERT_TRUE(t->InsertAulaDebug(d, 2, 4, 3, sala, false));
    d->InsertAulas(t, 2, 4, 3, sala);
    sala->InsertAulas(t, d, 2, 4, 3);

    // Units are counted and not blocks: one run of 3 gives 3.
    EXPECT_EQ(d->GetColocadas(), 3);
    EXPECT_EQ(d->GetGrelha()->GetNumAulasColocadas(), 3);
    EXPECT_EQ(t->GetGrelha()->GetNumAulasColocadas(), 3);
    for (int h = 4; h <= 6; ++h) {
        EXPECT_EQ(AulasDe(t, d, 2, h), 1) << h;
        EXPECT_EQ(AulasDe(d, d, 2, h), 1) << h;
        EXPECT_EQ(AulasDe(p1, d, 2, h), 1) << h;
        EXPECT_EQ(AulasDe(p2, d, 2, h), 1) << h;
        EXPECT_EQ(AulasDe(sala, d, 2, h), 1) << h;
        // The teacher's grid holds its own kind of lesson, which carries the room and the class,
        // so both have to be right there as well.
        const auto* prf = dynamic_cast<const AulaPrf*>(p1->GetAulas(2, h)->front());
        ASSERT_NE(prf, nullptr);
        EXPECT_EQ(prf->GetSala(), sala);
        EXPECT_EQ(prf->GetTurma(), t);
    }
    // The run covers hours 4 to 6; the hours on either side must stay free.
    EXPECT_FALSE(d->IsOcupada(2, 3));
    EXPECT_FALSE(d->IsOcupada(2, 7));
    EXPECT_TRUE(d->IsAlterado());
    EXPECT_TRUE(p1->IsAlterado());

    // Takes one hour out of the middle of the run; hours 4 and 6 stay as separate lessons.
    d->RemoveAulas(2, 5, 1);
    EXPECT_EQ(AulasDe(d, d, 2, 5), 0);
    EXPECT_EQ(AulasDe(p2, d, 2, 5), 0);
    EXPECT_EQ(d->GetGrelha()->GetNumAulasColocadas(), 2);
    // The placed units are the caller's to lower.
    EXPECT_EQ(d->GetColocadas(), 3);
}

TEST(DiscAtribPlacement, OutOfGridDayThrowsAndLeavesNothing) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 1, {1}, {p});
    // Day 6 is past the grid and day 0 before it. A refused insertion must not leave a lesson with
    // the teacher or raise the placed units.
    EXPECT_THROW(d->InsertAula(t, 6, 1, nullptr, false), std::invalid_argument);
    EXPECT_THROW(d->InsertAulas(t, 0, 1, 2, nullptr), std::invalid_argument);
    EXPECT_EQ(d->GetColocadas(), 0);
    EXPECT_FALSE(p->HasAulas());
}

TEST(DiscAtribRooms, ChangeAndClearReachTeachersAndRooms) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s1 = e.AddSala(QStringLiteral("S1"));
    SalaHorario* s2 = e.AddSala(QStringLiteral("S2"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2}, {p});
    // Hours 1 and 2 start in s1, hours 5 and 6 in s2, so after the change below both blocks of the
    // day are in s2.
    e.Coloca(d, 1, 1, 2, s1);
    e.Coloca(d, 1, 5, 2, s2);

    // The caller moves the room lessons; the assignment moves its own and its teachers'.
    d->ChangeSala(s1, s2, 1, 1, 2);
    // Without these two calls s1 would go on holding hours 1 and 2 while the assignment's lessons
    // already name s2.
    s1->RemoveAulasDiscHoras(1, 1, 2, d);
    s2->InsertAulas(t, d, 1, 1, 2);
    for (int h = 1; h <= 2; ++h) {
        EXPECT_EQ(dynamic_cast<const AulaTurma*>(d->GetAulas(1, h)->front())->GetSala(), s2);
        EXPECT_EQ(dynamic_cast<const AulaPrf*>(p->GetAulas(1, h)->front())->GetSala(), s2);
    }

    // The colour is kept for comparison, since clearing a room also changes the colour of the
    // lesson.
    const OrvoColor cor = dynamic_cast<const AulaTurma*>(d->GetAulas(1, 6)->front())->GetCor();
    d->ClearSala(1, 6, s1); // not its room: nothing changes
    EXPECT_EQ(dynamic_cast<const AulaTurma*>(d->GetAulas(1, 6)->front())->GetSala(), s2);
    EXPECT_EQ(dynamic_cast<const AulaTurma*>(d->GetAulas(1, 6)->front())->GetCor(), cor);

    // Each block leaves the room that holds it.
    d->RemoveAulasDasSalas();
    EXPECT_FALSE(s1->HasAulas());
    EXPECT_FALSE(s2->HasAulas());
    // Emptying the rooms does not take the lessons out of the assignment's own grid.
    EXPECT_EQ(AulasDe(d, d, 1, 6), 1);
}

TEST(DiscAtribRooms, ClearedRoomLeavesTheLessonWithoutRoom) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 1, {1}, {p});
    // A lesson that never had a room serves as the model: a cleared lesson must end with the same
    // colour, not just with a null room.
    DiscAtrib* semSala = e.AddDisc(t, QStringLiteral("FIS"));
    e.Coloca(d, 1, 5, 1, s);
    e.Coloca(semSala, 1, 6, 1);
    const OrvoColor corSemSala = dynamic_cast<const AulaTurma*>(semSala->GetAulas(1, 6)->front())->GetCor();
    d->ClearSala(1, 5, s);
    const auto* aula = dynamic_cast<const AulaTurma*>(d->GetAulas(1, 5)->front());
    EXPECT_EQ(aula->GetSala(), nullptr);
    EXPECT_EQ(aula->GetCor(), corSemSala);
    EXPECT_EQ(dynamic_cast<const AulaPrf*>(p->GetAulas(1, 5)->front())->GetSala(), nullptr);
}

TEST(DiscAtribLifetime, DeletingAnAssignmentTakesItsLessonsEverywhere) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2}, {p});
    e.Coloca(d, 3, 2, 2, s);
    // From here on d must not be used, so the checks ask the class, the teacher and the room. The
    // teacher loses the assignment itself as well as its lessons.
    t->RemoveDiscAtrib(d, true);
    EXPECT_EQ(t->GetNumDiscs(), 0);
    EXPECT_FALSE(t->HasAulas());
    EXPECT_FALSE(p->HasAulas());
    EXPECT_EQ(p->GetNumDiscs(), 0);
    EXPECT_FALSE(s->HasAulas());
}

// A block whose hours stand in two rooms leaves both: deleting the assignment, or clearing its
// class, must not leave a room lesson behind that points at the deleted assignment.
TEST(DiscAtribLifetime, ABlockInTwoRoomsLeavesBothRooms) {
    // Each way of removal gets a fresh school, because the first leaves nothing for the second to
    // remove.
    for (const bool limpaTurma : {false, true}) {
        Escola e;
        TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
        SalaHorario* s1 = e.AddSala(QStringLiteral("S1"));
        SalaHorario* s2 = e.AddSala(QStringLiteral("S2"));
        DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 3, {3});
        // Day 3, hours 2 to 4 without a gap: hour 2 in s1, hours 3 and 4 in s2. Taking the room
        // from the first hour for the whole block would leave s2 with lessons.
        e.Coloca(d, 3, 2, 1, s1);
        e.Coloca(d, 3, 3, 2, s2);
        ASSERT_EQ(AulasDe(s2, d, 3, 4), 1);
        if (limpaTurma)
            t->Limpar();
        else
            t->RemoveDiscAtrib(d, true);
        EXPECT_FALSE(s1->HasAulas()) << limpaTurma;
        EXPECT_FALSE(s2->HasAulas()) << limpaTurma;
    }
}

TEST(DiscAtribCopy, CopyOfAClassPlacesItsLessonsAgain) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2}, {p}, 50);
    // Two calls of one hour instead of one of two, so that hour 3 is fixed and hour 4 is not.
    e.Coloca(d, 2, 3, 1, s, true);
    e.Coloca(d, 2, 4, 1, s);
    t->SetProibicao(1, 1);

    // The copy gets its own assignment, and that assignment's lessons are added to the same
    // teacher and room. While both classes exist, the shared grids hold two lessons in the same
    // cell, one for d and one for dc.
    auto copia = std::make_unique<TurmaHorario>(*t);
    EXPECT_TRUE(copia->IsMesmaTurma(t));
    ASSERT_EQ(copia->GetNumDiscs(), 1);
    DiscAtrib* dc = copia->GetDiscAtrib(0);
    EXPECT_EQ(dc->GetTurma(), copia.get());
    // 50 is the teacher's share passed to AddDisc above; it is kept per assignment, so the copy
    // needs its own entry.
    EXPECT_EQ(p->GetHorasDisc(dc), 50);
    EXPECT_EQ(AulasDe(copia.get(), dc, 2, 3), 1);
    EXPECT_EQ(AulasDe(s, dc, 2, 4), 1);
    EXPECT_EQ(AulasDe(p, dc, 2, 4), 1);
    EXPECT_TRUE(copia->GetGrelha()->IsAulaFixa(2, 3));
    EXPECT_TRUE(copia->IsProibida(1, 1));
    // The original's lessons stay where they were.
    EXPECT_EQ(AulasDe(t, d, 2, 3), 1);

    // One more subject is enough for the copy to stop being the same class.
    e.AddDisc(copia.get(), QStringLiteral("FIS"));
    EXPECT_FALSE(copia->IsMesmaTurma(t));
    // Destroying the copy takes its lessons and its assignment from the teacher, who is left with
    // the original's alone.
    copia.reset();
    EXPECT_EQ(AulasDe(p, d, 2, 4), 1);
    EXPECT_EQ(p->GetNumDiscs(), 1);
}

TEST(DiscTurmasTest, JointSubjectTakesTheAssignmentValues) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* u = e.AddTurma(QStringLiteral("10B"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 2, 3, 3.0);
    // The caller owns the object returned, hence the unique_ptr.
    std::unique_ptr<DiscTurmas> conjunta(DiscTurmas::DiscTurmasDeDisc(d));
    EXPECT_EQ(conjunta->GetHorasMax(), 3.0);
    EXPECT_EQ(conjunta->GetNome(), d->GetNome());
    EXPECT_TRUE(conjunta->IsSameDisc(d));
    EXPECT_TRUE(conjunta->Matches(QStringLiteral("MAT"), LessonType(1), 2));
    // Each class counts once, so adding 10B and 10A ends with two. Removal goes by the class name.
    conjunta->AddTurma(u);
    conjunta->AddTurma(t);
    EXPECT_EQ(conjunta->GetTurmas().size(), 2u);
    EXPECT_FALSE(conjunta->IsSame(conjunta.get()));
    EXPECT_FALSE(conjunta->IsLess(conjunta.get()));
    conjunta->RemoveTurma(QStringLiteral("10A"));
    ASSERT_EQ(conjunta->GetTurmas().size(), 1u);
    EXPECT_EQ(conjunta->GetTurmas().front(), u);
}

} // namespace

namespace {

// The arguments are day, first hour, length and three weights. Unmarked hours 1 and 2 give 1 + 1 =
// 2, and hours 3 and 4, marked 1 and 3, give 1 + 3 = 4. A result of 0 means the block cannot go
// there, so it must not be taken as the lowest cost.
TEST(DiscAtribChoice, CostOnlyWhereTheAssignmentIsFreeThatDay) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2});
    d->SetEscolha(1, 3, 1);
    d->SetEscolha(1, 4, 3);
    EXPECT_EQ(d->GetCustoEscolha(1, 1, 2, 1, 2, 3), 2);
    EXPECT_EQ(d->GetCustoEscolha(1, 3, 2, 1, 2, 3), 4);
    EXPECT_EQ(d->GetCustoEscolha(1, 9, 3, 1, 2, 3), 0); // past the day's last hour
    d->SetProibicao(2, 2);
    // The block covers hours 1 and 2, and one forbidden hour among them is enough to rule it out.
    EXPECT_EQ(d->GetCustoEscolha(2, 1, 2, 1, 2, 3), 0);
    // Hour 8 does not overlap hours 1 and 2; a lesson anywhere on the day rules out a second
    // block.
    e.Coloca(d, 1, 8, 1);
    EXPECT_EQ(d->GetCustoEscolha(1, 1, 2, 1, 2, 3), 0);
}

TEST(TurmaHorarioQueries, AssignmentsByTeacherAndLikeness) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* ana = e.AddProfessor(1, QStringLiteral("Ana"));
    ProfessorHorario* rui = e.AddProfessor(2, QStringLiteral("Rui"));
    ProfessorHorario* sem = e.AddProfessor(3, QStringLiteral("Sem"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2}, {ana});
    DiscAtrib* fis = e.AddDisc(t, QStringLiteral("FIS"), 1, 0, 2, 4, {2, 2}, {rui, ana});
    DiscAtrib* qui = e.AddDisc(t, QStringLiteral("QUI"), 1, 0, 2, 4, {3, 1});
    DiscAtrib* ing = e.AddDisc(t, QStringLiteral("ING"), 1, 0, 2, 4, {2, 2});
    e.Coloca(ing, 1, 1, 1);

    const auto comAna = t->GetDiscsComProfessor(ana);
    ASSERT_TRUE(comAna);
    EXPECT_EQ(*comAna, (std::vector<DiscAtrib*>{mat, fis}));
    // With nothing to list the result is a null pointer and not an empty list, so callers have to
    // test it before use.
    EXPECT_EQ(t->GetDiscsComProfessor(sem), nullptr);

    // The assignment asked about is part of the result, which is why QUI finds one. Teachers need
    // not be identical: FIS has Rui as well as Ana. ING has the same durations as MAT but already
    // has a lesson placed.
    const auto iguais = t->GetDiscsIguais(mat);
    ASSERT_TRUE(iguais);
    EXPECT_EQ(*iguais, (std::vector<DiscAtrib*>{mat, fis}));
    EXPECT_EQ(t->GetDiscsIguais(qui)->size(), 1u);

    std::vector<ProfessorHorario*> professores;
    t->GetProfessores(professores);
    // Ana teaches two of the assignments but is listed once.
    EXPECT_EQ(professores, (std::vector<ProfessorHorario*>{ana, rui}));

    // FIS and QUI share a cell of the class, so the query has to pick by teacher: QUI has none and
    // is left out.
    e.Coloca(fis, 2, 2, 1);
    e.Coloca(qui, 2, 2, 1);
    const auto aulas = t->GetAulasDeProfessores(2, 2, {rui});
    ASSERT_TRUE(aulas);
    ASSERT_EQ(aulas->size(), 1u);
    EXPECT_EQ(aulas->front()->GetDiscAtrib(), fis);
    EXPECT_EQ(t->GetAulasDeProfessores(2, 3, {rui}), nullptr);
    // ING was given a lesson at the start and MAT never was; below, MAT has a teacher and QUI has
    // none.
    EXPECT_TRUE(t->HasDiscComAulas(QStringLiteral("ING"), LessonType(1)));
    EXPECT_FALSE(t->HasDiscComAulas(QStringLiteral("MAT"), LessonType(1)));
    EXPECT_TRUE(t->HasDiscComProfessor(QStringLiteral("MAT"), LessonType(1)));
    EXPECT_FALSE(t->HasDiscComProfessor(QStringLiteral("QUI"), LessonType(1)));
}

} // namespace
