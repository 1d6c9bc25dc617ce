/*
 * Checks how a class's placed lessons become modules and how modules act on the grids.
 * BuildModulos turns runs of lessons into modules and leaves the lessons where they were; the
 * local Build helper passes the movable and the fixed ones to the solution. The remaining tests
 * create modules by hand and check placing, rooms, overlaps, composites and the hour counts of
 * class and teacher. A lesson appears in several grids at once (class, assignment, teacher, room),
 * so one day and hour is often read through more than one of them. A module at day 0, hour 0 has
 * no place.
 */
#include "model/EscolaFixture.h"
#include "support/RecordingMessageHandler.h"

#include "model/AulaTurma.h"
#include "model/GrupoDisc.h"
#include "model/solucao/ModuloComposto.h"

#include <gtest/gtest.h>

namespace {

// Builds the class's modules as the solution does and hands them to it.
std::vector<Modulo*> Build(Escola& e, TurmaHorario* t, int& contador) {
    t->SetAlteradoTodos();
    std::vector<Modulo*> modulos = t->BuildModulos(contador);
    // The movable modules come back as the result, the fixed ones only through the class's list,
    // so both loops are needed.
    for (Modulo* m : modulos)
        e.solucao->AddModulo(m);
    for (Modulo* m : t->GetModulosFixos())
        e.solucao->AddModuloFixo(m);
    return modulos;
}

const AulaTurma* AulaEm(const TemHorario* h, int dia, int hora) {
    const AulaList* aulas = h->GetAulas(dia, hora);
    // Only the first lesson of the cell is looked at. Null stands for three cases: no list, an
    // empty list, or a first lesson that is not an AulaTurma.
    return (aulas && !aulas->empty()) ? dynamic_cast<const AulaTurma*>(aulas->front()) : nullptr;
}

// Hours 1 to 3 are one unbroken run, but the room changes after hour 2, so it gives a 2-hour
// module in A and a 1-hour module in B. These use up one 2 and one 1 of the durations {2, 1, 2,
// 1}; the remaining 2 and 1 follow as unplaced modules.
TEST(BuildModulos, RoomChangeSplitsARunAndUnplacedDurationsFollow) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* a = e.AddSala(QStringLiteral("A"));
    SalaHorario* b = e.AddSala(QStringLiteral("B"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 4, 6, {2, 1, 2, 1}, {p});
    e.Coloca(d, 1, 1, 2, a);
    e.Coloca(d, 1, 3, 1, b);

    int contador = 5;
    const std::vector<Modulo*> modulos = Build(e, t, contador);
    ASSERT_EQ(modulos.size(), 4u);
    EXPECT_EQ(modulos[0]->GetDuracao(), 2);
    EXPECT_EQ(modulos[0]->GetSala(), a);
    EXPECT_EQ(modulos[0]->GetHora(), 1);
    EXPECT_EQ(modulos[1]->GetDuracao(), 1);
    EXPECT_EQ(modulos[1]->GetSala(), b);
    EXPECT_EQ(modulos[1]->GetHora(), 3);
    EXPECT_FALSE(modulos[2]->IsColocado());
    EXPECT_EQ(modulos[2]->GetDuracao(), 2);
    EXPECT_FALSE(modulos[3]->IsColocado());
    EXPECT_EQ(modulos[3]->GetDuracao(), 1);
    // The modules of one assignment share a number, here the counter's starting value. The counter
    // stays on the last number given out, not on the next free one.
    for (Modulo* m : modulos)
        EXPECT_EQ(m->GetId(), 5);
    EXPECT_EQ(contador, 5);
    EXPECT_EQ(t->GetNumModulos(), 4);
    EXPECT_EQ(t->GetNumModulosFixos(), 0);
    EXPECT_EQ(d->GetNumModulos(), 4);

    // Every lesson is back where it was, with its room, in every grid.
    EXPECT_EQ(d->GetColocadas(), 3);
    EXPECT_EQ(AulaEm(t, 1, 2)->GetSala(), a);
    EXPECT_EQ(AulaEm(t, 1, 3)->GetSala(), b);
    EXPECT_EQ(AulasDe(p, d, 1, 3), 1);
    EXPECT_EQ(AulasDe(a, d, 1, 2), 1);
    EXPECT_EQ(AulasDe(b, d, 1, 3), 1);
    EXPECT_EQ(t->GetGrelha()->GetNumAulasColocadas(), 3);
    EXPECT_EQ(t->CountModulosColocados(), 2);
    EXPECT_EQ(t->CountModulosPorColocar(), 2);
    EXPECT_EQ(t->GetTemposColocados(), 3);
    EXPECT_EQ(t->GetTemposPorColocar(), 3);
    EXPECT_EQ(t->FindModulo(1, 3), modulos[1]);
    EXPECT_EQ(t->CountModulosHora(1, 2), 1);
}

TEST(BuildModulos, TransitiveOverlapsMakeOneComposite) {
    // The second overlaps only the third, the third the first, the fourth only the first.
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    struct Bloco {
        const char* sigla;
        int hora;
        int n;
    };
    // A covers hours 1-2, B 5-6, C 2-5 and D only 1. B comes before C, the block that ties it to
    // A, so comparing a block just with the earlier ones would leave B apart. The whole spans
    // hours 1 to 6, hence hour 1 and duration 6.
    for (const Bloco& b : {Bloco{"A", 1, 2}, Bloco{"B", 5, 2}, Bloco{"C", 2, 4}, Bloco{"D", 1, 1}}) {
        DiscAtrib* d = e.AddDisc(t, QString::fromLatin1(b.sigla), 1, 0, 1, b.n, {unsigned(b.n)});
        e.Coloca(d, 2, b.hora, b.n);
    }
    int contador = 3;
    const std::vector<Modulo*> modulos = Build(e, t, contador);
    ASSERT_EQ(modulos.size(), 1u);
    ASSERT_TRUE(modulos[0]->IsComposto());
    auto* composto = static_cast<ModuloComposto*>(modulos[0]);
    EXPECT_EQ(composto->GetNumMembros(), 4);
    EXPECT_EQ(composto->GetDia(), 2);
    EXPECT_EQ(composto->GetHora(), 1);
    EXPECT_EQ(composto->GetDuracao(), 6);
    // The composite gets the start value plus one, 3 + 1 = 4, whereas a plain first module takes
    // the start value itself.
    EXPECT_EQ(composto->GetId(), 4);
    EXPECT_EQ(contador, 4);
    for (Modulo* m : composto->GetMembros())
        EXPECT_EQ(m->GetComposto(), composto);
}

// One fixed hour is enough: hours 3 and 4 become a single fixed module, and nothing movable is
// returned.
TEST(BuildModulos, FixedSecondHourFixesTheModule) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2});
    e.Coloca(d, 1, 3, 1);
    e.Coloca(d, 1, 4, 1, nullptr, true);

    int contador = 1;
    const std::vector<Modulo*> modulos = Build(e, t, contador);
    EXPECT_TRUE(modulos.empty());
    ASSERT_EQ(t->GetModulosFixos().size(), 1u);
    EXPECT_EQ(t->GetNumModulosFixos(), 1);
    const Modulo* fixo = t->GetModulosFixos().front();
    EXPECT_TRUE(fixo->IsFixo());
    EXPECT_EQ(fixo->GetDuracao(), 2);
    // After the build both hours are fixed in the class grid, while the assignment's grid keeps
    // the marks as placed. The two grids therefore hold separate lesson objects, and a change to
    // one does not by itself show in the other.
    EXPECT_TRUE(AulaEm(t, 1, 3)->IsFixa());
    EXPECT_TRUE(AulaEm(t, 1, 4)->IsFixa());
    EXPECT_FALSE(AulaEm(d, 1, 3)->IsFixa());
    EXPECT_TRUE(AulaEm(d, 1, 4)->IsFixa());
    EXPECT_EQ(t->GetTemposColocados(), 2);
    EXPECT_EQ(t->GetDuracaoComposta(), 2);
}

TEST(BuildModulos, IdsFollowTheCounterAndTheGridStaysUnchanged) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2});
    DiscAtrib* fis = e.AddDisc(t, QStringLiteral("FIS"), 1, 0, 1, 1, {1});
    e.Coloca(mat, 3, 1, 2);
    // Cleared after the setup, so that the two checks for false further down speak only of what
    // Build leaves behind.
    t->GetGrelha()->ClearAlterado();
    t->SetAlterado(false);

    int contador = 7;
    const std::vector<Modulo*> modulos = Build(e, t, contador);
    ASSERT_EQ(modulos.size(), 3u);
    EXPECT_EQ(modulos[0]->GetId(), 7);
    EXPECT_EQ(modulos[1]->GetId(), 7);
    EXPECT_EQ(modulos[2]->GetDiscAtrib(), fis);
    EXPECT_EQ(modulos[2]->GetId(), 8);
    EXPECT_EQ(contador, 8);
    EXPECT_FALSE(t->GetGrelha()->IsAlterado());
    EXPECT_FALSE(t->IsAlterado());
    const auto porColocar = t->GetModulosPorColocar();
    ASSERT_TRUE(porColocar);
    EXPECT_EQ(porColocar->size(), 2u);
}

// Both assignments belong to a group, which can span classes, so the class builds no module for
// either; the solution's own Build joins them.
TEST(BuildModulos, GroupMembersAreLeftToTheSolution) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2});
    DiscAtrib* ing = e.AddDisc(t, QStringLiteral("ING"), 1, 0, 1, 2, {2});
    e.solucao->AddGrupoDisc(new GrupoDisc({mat, ing}, QStringLiteral("G1"), false));
    int contador = 1;
    EXPECT_TRUE(Build(e, t, contador).empty());
    EXPECT_EQ(mat->GetNumModulos(), 0);
}

// The load keeps two assignments under one key apart; should two still meet, the search for the
// second one's runs must not find the first one's lessons for ever.
TEST(BuildModulos, EndsWithTwoAssignmentsUnderOneKey) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* primeira = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2});
    e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2});
    e.Coloca(primeira, 1, 3, 2);
    int contador = 1;
    // Returning from this call at all is the main check. The counts then show that the lessons
    // stayed with the first assignment and were not doubled.
    Build(e, t, contador);
    EXPECT_EQ(primeira->GetColocadas(), 2);
    EXPECT_EQ(t->GetGrelha()->GetNumAulasColocadas(), 2);
}

TEST(ModuloTest, RoomChangesReachTheRoomGrid) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2}, {p});
    auto* m = new Modulo(d, 0, 0, 2, nullptr);
    e.solucao->AddModulo(m);

    // With duration 2, placing at day 4, hour 2 fills hours 2 and 3.
    m->Coloca(4, 2);
    m->SetSala(s, 4, 2);
    EXPECT_EQ(AulasDe(s, d, 4, 2), 1);
    EXPECT_EQ(AulasDe(s, d, 4, 3), 1);
    EXPECT_EQ(AulasDe(p, d, 4, 3), 1);
    EXPECT_EQ(d->GetColocadas(), 2);

    m->RemoveSala();
    EXPECT_FALSE(s->HasAulas());
    EXPECT_EQ(AulaEm(t, 4, 2)->GetSala(), nullptr);
    EXPECT_EQ(AulaEm(d, 4, 3)->GetSala(), nullptr);

    m->SetSala(s, 4, 2);
    // GuardaPosicao has to run before DesColoca, which clears the position. The room was set again
    // first, so the restore is seen to bring back the room as well as the day and hour.
    m->GuardaPosicao();
    m->DesColoca();
    EXPECT_FALSE(m->IsColocado());
    EXPECT_FALSE(t->HasAulas());
    EXPECT_FALSE(p->HasAulas());
    EXPECT_FALSE(s->HasAulas());
    EXPECT_EQ(d->GetColocadas(), 0);
    m->RepoePosicao();
    EXPECT_EQ(m->GetDia(), 4);
    EXPECT_EQ(m->GetSala(), s);
    EXPECT_EQ(AulaEm(t, 4, 3)->GetSala(), s);
    EXPECT_EQ(AulasDe(s, d, 4, 3), 1);
}

TEST(ModuloTest, OverlapAndEquivalence) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2});
    // a covers hours 2-3, b 3-4 and c 4-5: a and b share hour 3, while a and c only adjoin. Being
    // declared after the fixture, the modules are destroyed before it.
    Modulo a(d, 1, 2, 2, nullptr);
    Modulo b(d, 1, 3, 2, nullptr);
    Modulo c(d, 1, 4, 2, nullptr);
    Modulo outroDia(d, 2, 2, 2, nullptr);
    EXPECT_TRUE(a.Sobrepoe(&b));
    EXPECT_FALSE(a.Sobrepoe(&c));
    EXPECT_FALSE(a.Sobrepoe(&a));
    EXPECT_FALSE(a.Sobrepoe(&outroDia));
    EXPECT_TRUE(a.IsEquivalente(&c));
    // Constructing a module already counts it at its assignment; no call to add it was made.
    EXPECT_EQ(d->GetNumModulos(), 4);
}

TEST(ModuloCompostoTest, MembersWidenTheBlockAndAnotherDayIsRefused) {
    ScopedMessageRecorder recorder;
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"));
    DiscAtrib* fis = e.AddDisc(t, QStringLiteral("FIS"));
    ModuloComposto composto(5, 10, false, nullptr);
    auto* m1 = new Modulo(mat, 2, 3, 2, nullptr);
    auto* m2 = new Modulo(fis, 2, 2, 1, nullptr);
    auto* m3 = new Modulo(fis, 3, 2, 1, nullptr);
    // A true result means that the module fits and has also been added as a member. m1 covers
    // hours 3-4; m2 at hour 2 then moves the start back, so the block runs from 2 to 4, duration
    // 3.
    EXPECT_TRUE(composto.CheckIncompatibilidade(m1));
    EXPECT_EQ(composto.GetHora(), 3);
    EXPECT_EQ(composto.GetDuracao(), 2);
    EXPECT_TRUE(composto.CheckIncompatibilidade(m2));
    EXPECT_EQ(composto.GetHora(), 2);
    EXPECT_EQ(composto.GetDuracao(), 3);
    EXPECT_FALSE(composto.CheckIncompatibilidade(m3));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->errors.front(),
              QStringLiteral("Disciplina FIS (T) / 10A da turma 10A incompatível com o grupo .  "));
    EXPECT_EQ(composto.GetNumMembros(), 2);
    EXPECT_TRUE(composto.IsMesmoComposto(m1));
    EXPECT_TRUE(m2->IsMesmoComposto(m1));
    // The refused module never became a member, so it is still the test's to delete.
    delete m3;
}

} // namespace

namespace {

TEST(ModulosStatistics, CoveredCellsAndPlacementRatio) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2}, {p});

    int celulas = -1;
    int tempos = -1;
    EXPECT_EQ(t->CountTemposColocados(celulas, tempos), 0);
    EXPECT_EQ(t->GetRacio(), 0.0);

    auto* m1 = new Modulo(d, 0, 0, 2, nullptr);
    auto* m2 = new Modulo(d, 0, 0, 2, nullptr);
    e.solucao->AddModulo(m1);
    e.solucao->AddModulo(m2);
    t->AddModulo(m1);
    t->AddModulo(m2);
    // Adding m1 again leaves the list at two modules, so its hours are not counted twice.
    EXPECT_EQ(t->AddModulo(m1), 0);
    EXPECT_EQ(t->GetNumModulos(), 2);
    m1->RegistaProfessores();
    m2->RegistaProfessores();
    EXPECT_EQ(t->CountTemposColocados(celulas, tempos), 4);
    EXPECT_EQ(celulas, 0);
    // Four hours over no possible cells have no quotient; the ratio is then the fixed value 1.5.
    EXPECT_EQ(t->GetRacio(), 1.5);
    EXPECT_EQ(p->CountTemposColocados(celulas, tempos), 4);
    EXPECT_EQ(p->GetRacio(), 1.5);

    // Positions (1,1) and (1,2) of a 2-hour module cover hours 1 to 3 once each.
    m1->AddPosicaoPossivel(1, 1);
    m1->AddPosicaoPossivel(1, 2);
    // Hours 2 and 3 of day 1 are already covered by m1, so this adds no cell; (3, 5) adds hours 5
    // and 6 of day 3. That makes 3 + 2 = 5 distinct cells for 4 hours.
    m2->AddPosicaoPossivel(1, 2);
    m2->AddPosicaoPossivel(3, 5);
    EXPECT_EQ(m1->GetNumDiasPossiveis(), 1);
    EXPECT_EQ(m2->FindDia(3), 1);
    t->CountTemposColocados(celulas, tempos);
    EXPECT_EQ(celulas, 5);
    EXPECT_DOUBLE_EQ(t->GetRacio(), 4.0 / 5.0);
    p->CountTemposColocados(celulas, tempos);
    EXPECT_EQ(celulas, 5);

    EXPECT_EQ(t->GetTotaisHoras(celulas, tempos), 1);
    EXPECT_EQ(celulas, 5);
    EXPECT_EQ(tempos, 4);
    EXPECT_DOUBLE_EQ(t->GetRacioMaximo(), 0.8);
}

// Both members have the same teacher, yet the teacher's list gets a single entry, the composite.
TEST(ModulosTeachers, CompositeMembersRegisterTheCompositeOnce) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2}, {p});
    DiscAtrib* fis = e.AddDisc(t, QStringLiteral("FIS"), 1, 0, 1, 2, {2}, {p});
    auto* composto = new ModuloComposto(5, 10, false, nullptr);
    e.solucao->AddModulo(composto);
    composto->CheckIncompatibilidade(new Modulo(mat, 0, 0, 2, nullptr));
    composto->CheckIncompatibilidade(new Modulo(fis, 0, 0, 2, nullptr));
    composto->RegistaProfessores();
    ASSERT_EQ(p->GetNumModulos(), 1);
    EXPECT_EQ(p->GetModulos().front(), composto);
    p->RecalcModulos(4);
    EXPECT_EQ(composto->GetIndiceProfessor(0), 4);
    EXPECT_EQ(composto->GetMembro(0)->GetIndiceProfessor(0), 4);
    // Hours are summed over the members, 2 + 2, while the teacher's count of modules stays 1.
    EXPECT_EQ(composto->GetTemposPorColocar(), 4);
    EXPECT_EQ(p->CountModulosPorColocar(), 1);

    composto->Coloca(2, 3);
    EXPECT_EQ(AulasDe(p, mat, 2, 4), 1);
    EXPECT_EQ(AulasDe(t, fis, 2, 3), 1);
    EXPECT_EQ(p->CountModulosHora(2, 4), 1);
    composto->DesColoca();
    EXPECT_FALSE(t->HasAulas());
    EXPECT_EQ(composto->GetMembro(1)->GetHora(), 0);
}

} // namespace
