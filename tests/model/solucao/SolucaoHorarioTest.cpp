/*
 * Checks work that reaches across the timetables of a solution: finding a room, sizing legends,
 * passing term settings on, resizing grids and loading the changed flags from a database. Objects
 * are created first, then the solution acts on them and each timetable is inspected. The last test
 * drives one assignment from two threads, which share its placed count and its teacher's grid.
 */
#include "model/EscolaFixture.h"

#include "db/ADODatabase.h"
#include "db/ADOXCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SolucaoHorarioTest, LegendSizesAndRoomLookup) {
    Escola e;
    e.epoca.AddHoraExtra(7, QStringLiteral("Cargo"));
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    ProfessorHorario* q = e.AddProfessor(2, QStringLiteral("Rui"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    e.AddSala(QStringLiteral("s1"));
    DiscAtrib* mat = e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 1, 1, {1}, {p, q});
    e.AddDisc(a, QStringLiteral("FIS"));
    e.AddDisc(b, QStringLiteral("ING"), 1, 0, 0, 0, {}, {q});
    e.Coloca(mat, 1, 1, 1, s);
    p->InsertApoio(2, 1, 7);

    EXPECT_EQ(e.solucao->FindSalaHorario(QStringLiteral("S1")), s);
    EXPECT_EQ(e.solucao->FindSalaHorario(QStringLiteral("S2")), nullptr);
    EXPECT_EQ(e.solucao->GetMaxValorTurma(), 3);
    EXPECT_EQ(e.solucao->GetMaxValorProfessor(), 1);
    EXPECT_EQ(e.solucao->GetMaxValorSala(), 2);
}

TEST(SolucaoHorarioTest, TermSettingsReachEveryTimetable) {
    Escola e(5, 8);
    e.epoca.SetHoraMarcada(4, false);
    e.epoca.SetInicio_Almoco(5);
    e.epoca.SetFim_Almoco(6);
    e.epoca.SetDuracao_Almoco(1);
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    // The class, assignment, teacher and room exist by now, so there is a timetable of each kind
    // to receive the settings.
    e.solucao->MarcaHorasInactivas();
    e.solucao->AplicaDefinicoesEpoca();
    for (const TemHorario* h : std::initializer_list<const TemHorario*>{t, d, p, s})
        EXPECT_FALSE(h->IsHoraLectiva(4));
    EXPECT_EQ(t->GetInicioAlmoco(), 5);
    EXPECT_EQ(p->GetDuracaoAlmoco(), 1);
    // Lunch settings go to classes and teachers; a room's lunch start stays at 0, although the
    // break at hour 4 does reach it.
    EXPECT_EQ(s->GetInicioAlmoco(), 0);

    // Five days shrink to three in each grid, including the separate support grid that a teacher
    // carries.
    e.solucao->ResetDias(3, 8);
    for (const TemHorario* h : std::initializer_list<const TemHorario*>{t, d, p, s})
        EXPECT_EQ(h->GetNumDias(), 3);
    EXPECT_EQ(p->GetGrelhaApoio()->GetNumDias(), 3);
}

TEST(SolucaoHorarioTest, ChangedFlagsComeFromTheLegendRowsOfTheTerm) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
    CADOXCatalog catalog;
    catalog.CreateDatabase(path);
    // Declared before the fixture that is given its address, so it is destroyed after the fixture.
    CADODatabase db;
    db.Open(path);
    db.ExecuteScript(QStringLiteral(
        "CREATE TABLE LegendaTurmas (NumEpoca INTEGER, Turma TEXT(50), Px INTEGER, Py INTEGER, Impressao "
        "BOOLEAN);"
        "CREATE TABLE LegendaSalas (NumEpoca INTEGER, Sala TEXT(50), Px INTEGER, Py INTEGER, Impressao "
        "BOOLEAN);"
        "CREATE TABLE ObservacoesDocente (NumEpoca INTEGER, NumDoc INTEGER, Comentario TEXT, Px INTEGER, "
        "Py INTEGER, HorasDadas DOUBLE, Impressao BOOLEAN);"
        "INSERT INTO LegendaTurmas VALUES (1, '10A', 1, 1, -1);"
        "INSERT INTO LegendaTurmas VALUES (2, '10B', 1, 1, -1);"
        "INSERT INTO LegendaSalas VALUES (1, 'S1', 1, 1, -1);"
        "INSERT INTO ObservacoesDocente VALUES (1, 1, '', 1, 1, 0, 0)"));
    Escola e;
    e.tab.SetDatabase(&db);
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    // The teacher starts as changed and its row holds 0, so loading has to clear a flag as well as
    // set others.
    p->SetAlterado(true);
    e.solucao->LoadFlagsImpressao();
    EXPECT_TRUE(a->IsAlterado());
    EXPECT_FALSE(b->IsAlterado());
    EXPECT_FALSE(p->IsAlterado());
    EXPECT_TRUE(s->IsAlterado());
}

// Two threads place and remove lessons of one assignment taught by one teacher.
TEST(DiscAtribConcurrency, TwoThreadsPlacingOnOneAssignment) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 0, 0, {}, {p});
    // This support lesson is kept in a grid of its own and must still be the only one there after
    // the run.
    p->InsertApoio(5, 9, 7);
    // Each thread keeps to its own day, with two-hour blocks starting at hours 1 to 5, so their
    // lessons never meet in a cell; what they contend for is the shared count and grid state.
    auto trabalho = [&](int dia) {
        for (int i = 0; i < 10000; ++i) {
            d->InsertAulas(t, dia, 1 + i % 5, 2, nullptr);
            d->RemoveAulas(dia, 1 + i % 5, 2);
            // Inserting and removing together leave the count two higher, so this brings each pass
            // back to 0. An update lost between the threads would leave another total at the end.
            d->AddColocadas(-2);
        }
    };
    std::thread a(trabalho, 1);
    std::thread b(trabalho, 2);
    a.join();
    b.join();
    EXPECT_EQ(d->GetColocadas(), 0);
    EXPECT_EQ(d->GetGrelha()->GetNumAulasColocadas(), 0);
    EXPECT_EQ(p->GetGrelha()->GetNumAulasColocadas(), 0);
    EXPECT_EQ(p->GetGrelhaApoio()->GetNumAulasColocadas(), 1);
}

} // namespace
