/*
 * Runs the solution's whole Build on small schools and checks which list each module ends up in:
 * placed, unplaced, fixed or impossible. Assignments in a group are joined across classes into
 * composites, the others give modules of their own. Build takes movable modules out of the grids
 * to find their feasible positions and puts them back, so several tests compare a text snapshot of
 * the grids from before and after. The built flag is state that later list changes clear, and the
 * last test follows it through both.
 */
#include "model/EscolaFixture.h"
#include "support/RecordingMessageHandler.h"

#include "model/AulaTurma.h"
#include "model/GrupoDisc.h"
#include "model/solucao/ModuloComposto.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every cell of every timetable of the solution as text: its lessons with
// their assignment, room and fixed mark.
QStringList Grelhas(const CSolucaoHorario& s) {
    QStringList linhas;
    auto regista = [&linhas](const QString& nome, const TemHorario* h) {
        for (int d = 1; d <= h->GetNumDias(); ++d) {
            for (int hora = 1; hora <= h->GetNumHoras(); ++hora) {
                const AulaList* aulas = h->GetAulas(d, hora);
                // Cells without lessons give no line, so a null list and an empty one look alike.
                // Lessons are written in list order, so two snapshots are equal only if the order
                // within a cell is equal too.
                if (!aulas || aulas->empty())
                    continue;
                QString celula = QStringLiteral("%1 %2.%3:").arg(nome).arg(d).arg(hora);
                for (const Aula* a : *aulas) {
                    celula +=
                        QLatin1Char(' ') + (a->GetDiscAtrib() ? a->GetDiscAtrib()->GetNome() : QString());
                    // A lesson of another type is written with just its assignment's name.
                    if (const auto* at = dynamic_cast<const AulaTurma*>(a))
                        celula += QStringLiteral("/%1/%2")
                                      .arg(at->GetSala() ? at->GetSala()->GetNome() : QString())
                                      .arg(at->IsFixa() ? 1 : 0);
                }
                linhas << celula;
            }
        }
    };
    for (const TurmaHorario* t : s.GetTurmas()) {
        regista(t->GetNome(), t);
        // The assignments have grids of their own, which could drift from the class grid, so they
        // are written too, under class/assignment.
        for (const DiscAtrib* d : t->GetDiscAtribs())
            regista(t->GetNome() + QLatin1Char('/') + d->GetNome(), d);
    }
    for (const ProfessorHorario* p : s.GetProfessores())
        regista(p->GetNome(), p);
    for (const SalaHorario* r : s.GetSalas())
        regista(r->GetNome(), r);
    return linhas;
}

bool Contem(const std::vector<Modulo*>& lista, const Modulo* m) {
    return std::find(lista.begin(), lista.end(), m) != lista.end();
}

TEST(SolucaoBuild, DurationsWithoutLessonsGiveUnplacedModules) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 3, 5, {2, 2, 1}, {p});

    e.solucao->Build();
    EXPECT_TRUE(e.solucao->IsBuilt());
    const auto& modulos = e.solucao->GetModulos();
    ASSERT_EQ(modulos.size(), 3u);
    EXPECT_EQ(e.solucao->GetModulosPorColocar().size(), 3u);
    EXPECT_TRUE(e.solucao->GetModulosColocados().empty());
    EXPECT_TRUE(e.solucao->GetModulosFixos().empty());
    std::vector<int> duracoes;
    for (const Modulo* m : modulos) {
        EXPECT_FALSE(m->IsColocado());
        // Unplaced does not mean impossible: the module has at least one feasible position.
        EXPECT_GT(m->GetNumPontos(), 0);
        duracoes.push_back(m->GetDuracao());
    }
    // The modules come in the order of the durations given to the assignment.
    EXPECT_EQ(duracoes, (std::vector<int>{2, 2, 1}));
    // The teacher knows the modules of its assignment.
    EXPECT_EQ(p->GetNumModulos(), 3);
}

TEST(SolucaoBuild, StoredAndFixedLessonsKeepTheirPlaceAndGridsStayEqual) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s1 = e.AddSala(QStringLiteral("S1"));
    SalaHorario* s2 = e.AddSala(QStringLiteral("S2"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 3, {2, 1}, {p});
    DiscAtrib* por = e.AddDisc(t, QStringLiteral("POR"), 1, 0, 1, 2, {2}, {p});
    e.Coloca(mat, 2, 3, 2, s1);
    e.Coloca(mat, 4, 1, 1, s2);
    e.Coloca(por, 3, 5, 2, s2, true);
    // Taken before the build, so the comparison covers the place, room and fixed mark of the
    // lessons, not just their number.
    const QStringList antes = Grelhas(*e.solucao);

    e.solucao->Build();
    EXPECT_EQ(Grelhas(*e.solucao), antes);

    ASSERT_EQ(e.solucao->GetModulos().size(), 2u);
    const Modulo* a = e.solucao->GetModulos()[0];
    const Modulo* b = e.solucao->GetModulos()[1];
    EXPECT_EQ(a->GetDiscAtrib(), mat);
    EXPECT_EQ(QPoint(a->GetDia(), a->GetHora()), QPoint(2, 3));
    EXPECT_EQ(a->GetDuracao(), 2);
    EXPECT_EQ(a->GetSala(), s1);
    EXPECT_EQ(QPoint(b->GetDia(), b->GetHora()), QPoint(4, 1));
    EXPECT_EQ(b->GetSala(), s2);
    // Both MAT runs are placed, so the placed list equals the movable one, order included; the
    // fixed POR module is in neither.
    EXPECT_EQ(e.solucao->GetModulosColocados(), e.solucao->GetModulos());

    ASSERT_EQ(e.solucao->GetModulosFixos().size(), 1u);
    const Modulo* fixo = e.solucao->GetModulosFixos()[0];
    EXPECT_EQ(fixo->GetDiscAtrib(), por);
    EXPECT_TRUE(fixo->IsFixo());
    EXPECT_EQ(QPoint(fixo->GetDia(), fixo->GetHora()), QPoint(3, 5));
    // Indices run on from the movable modules into the fixed ones: the two MAT modules take 0 and
    // 1, so the fixed one has 2.
    EXPECT_EQ(e.solucao->GetIndiceModulo(fixo), 2);

    // Building again gives modules of the same shape.
    e.solucao->Build();
    EXPECT_EQ(Grelhas(*e.solucao), antes);
    EXPECT_EQ(e.solucao->GetModulos().size(), 2u);
    EXPECT_EQ(e.solucao->GetModulosFixos().size(), 1u);
}

TEST(SolucaoBuild, FeasiblePositionsAreJudgedAgainstTheFixedModulesOnly) {
    // Two days of two hours; hour 2 is a break, so only (d, 1) can take a
    // one-hour module and nothing can take a two-hour one.
    Escola e(2, 2);
    e.epoca.SetHoraMarcada(2, false);
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* mat = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 1, {1});
    DiscAtrib* fis = e.AddDisc(t, QStringLiteral("FIS"), 1, 0, 1, 2, {2});
    // The hour was switched off in the term above; this call comes once the class and its
    // assignments exist, and before the first lesson is placed.
    e.solucao->MarcaHorasInactivas();
    e.Coloca(mat, 1, 1, 1);

    e.solucao->Build();
    ASSERT_EQ(e.solucao->GetModulos().size(), 1u);
    const Modulo* m = e.solucao->GetModulos()[0];
    EXPECT_EQ(m->GetDiscAtrib(), mat);
    // Its own lesson did not block day 1: the module was out of the grid.
    EXPECT_EQ(m->GetNumPontos(), 2);
    EXPECT_EQ(m->GetPonto(0), QPoint(1, 1));
    EXPECT_EQ(m->GetPonto(1), QPoint(2, 1));
    EXPECT_EQ(QPoint(m->GetDia(), m->GetHora()), QPoint(1, 1));

    // FIS needs two hours in a row and each day offers only hour 1, so it has no feasible
    // position. Such a module goes into a list of its own, is missing from GetModulos and has
    // index -1.
    ASSERT_EQ(e.solucao->GetModulosImpossiveis().size(), 1u);
    const Modulo* impossivel = e.solucao->GetModulosImpossiveis()[0];
    EXPECT_EQ(impossivel->GetDiscAtrib(), fis);
    EXPECT_FALSE(Contem(e.solucao->GetModulosPorColocar(), impossivel));
    EXPECT_FALSE(Contem(e.solucao->GetModulosColocados(), impossivel));
    EXPECT_EQ(e.solucao->GetIndiceModulo(impossivel), -1);
}

TEST(SolucaoBuild, TwoClassGroupGivesOneCompositePerLesson) {
    Escola e;
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    DiscAtrib* ingA = e.AddDisc(a, QStringLiteral("ING"), 1, 0, 2, 3, {2, 1});
    DiscAtrib* fraB = e.AddDisc(b, QStringLiteral("FRA"), 1, 0, 2, 3, {2, 1});
    e.Coloca(ingA, 1, 1, 2);
    e.Coloca(fraB, 1, 1, 2);
    e.Coloca(ingA, 3, 4, 1);
    e.Coloca(fraB, 3, 4, 1);
    // Both classes have lessons at (1, 1) and (3, 4), so the group gives two composites of two
    // members, not four separate modules.
    auto* grupo = new GrupoDisc({ingA, fraB}, QStringLiteral("LE"), false);
    e.solucao->AddGrupoDisc(grupo);
    const QStringList antes = Grelhas(*e.solucao);

    ScopedMessageRecorder recorder;
    e.solucao->Build();
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Grelhas(*e.solucao), antes);

    const auto& modulos = e.solucao->GetModulos();
    ASSERT_EQ(modulos.size(), 2u);
    for (const Modulo* m : modulos) {
        ASSERT_TRUE(m->IsComposto());
        EXPECT_EQ(m->GetNumMembros(), 2);
        // A composite is listed in the class of each member, so a walk over the classes' lists
        // meets it twice.
        EXPECT_TRUE(Contem(a->GetModulos(), m));
        EXPECT_TRUE(Contem(b->GetModulos(), m));
    }
    EXPECT_EQ(QPoint(modulos[0]->GetDia(), modulos[0]->GetHora()), QPoint(1, 1));
    EXPECT_EQ(modulos[0]->GetDuracao(), 2);
    EXPECT_EQ(QPoint(modulos[1]->GetDia(), modulos[1]->GetHora()), QPoint(3, 4));
    // A composite's number follows the classes' counter and the group's index.
    EXPECT_EQ(modulos[0]->GetId(), modulos[1]->GetId());
}

TEST(SolucaoBuild, IncompatibleMemberIsReportedOnceAndStandsAlone) {
    Escola e;
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    DiscAtrib* ingA = e.AddDisc(a, QStringLiteral("ING"), 1, 0, 3, 3, {1, 1, 1});
    DiscAtrib* fraB = e.AddDisc(b, QStringLiteral("FRA"), 1, 0, 3, 3, {1, 1, 1});
    e.Coloca(ingA, 1, 1, 1);
    e.Coloca(fraB, 1, 1, 1);
    e.Coloca(ingA, 2, 1, 1);
    e.Coloca(fraB, 2, 2, 1); // one hour later than its group
    e.Coloca(ingA, 3, 1, 1);
    e.Coloca(fraB, 3, 3, 1);
    // The lessons agree on day 1, are one hour apart on day 2 and two on day 3. The first mismatch
    // ends FRA's part in the group: one message is shown, day 3 brings no second one, and the day
    // 1 module that had already joined is taken out again. Hence three FRA modules on their own.
    e.solucao->AddGrupoDisc(new GrupoDisc({ingA, fraB}, QStringLiteral("LE"), false));

    ScopedMessageRecorder recorder;
    e.solucao->Build();
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(
        recorder->errors[0].trimmed(),
        QStringLiteral("Disciplina 'FRA (T)' da turma '10B' é incompativel com as restantes disciplinas do "
                       "grupo: LE."));

    // Every FRA module stands alone, the earlier one taken out of its composite.
    int sozinhos = 0;
    for (const Modulo* m : e.solucao->GetModulos()) {
        if (!m->IsComposto() && m->GetDiscAtrib() == fraB)
            ++sozinhos;
        if (m->IsComposto()) {
            const auto* c = static_cast<const ModuloComposto*>(m);
            for (const Modulo* membro : c->GetMembros())
                EXPECT_NE(membro->GetDiscAtrib(), fraB);
        }
    }
    EXPECT_EQ(sozinhos, 3);
    // The class's own list has to follow: a composite left in it would still tie 10B to the group.
    EXPECT_TRUE(std::all_of(b->GetModulos().begin(), b->GetModulos().end(),
                            [](const Modulo* m) { return !m->IsComposto(); }));
}

TEST(SolucaoBuild, FixedMemberMakesItsCompositeFixed) {
    Escola e;
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    DiscAtrib* ingA = e.AddDisc(a, QStringLiteral("ING"), 1, 0, 1, 2, {2});
    DiscAtrib* fraB = e.AddDisc(b, QStringLiteral("FRA"), 1, 0, 1, 2, {2});
    // Only ING is placed as fixed, but the members form one block, so FRA cannot stay movable. The
    // composite and both members become fixed, and both classes list it among their fixed modules.
    e.Coloca(ingA, 4, 2, 2, nullptr, true);
    e.Coloca(fraB, 4, 2, 2);
    e.solucao->AddGrupoDisc(new GrupoDisc({ingA, fraB}, QStringLiteral("LE"), false));

    e.solucao->Build();
    EXPECT_TRUE(e.solucao->GetModulos().empty());
    ASSERT_EQ(e.solucao->GetModulosFixos().size(), 1u);
    const Modulo* c = e.solucao->GetModulosFixos()[0];
    ASSERT_TRUE(c->IsComposto());
    for (const Modulo* membro : static_cast<const ModuloComposto*>(c)->GetMembros())
        EXPECT_TRUE(membro->IsFixo());
    EXPECT_TRUE(Contem(a->GetModulosFixos(), c));
    EXPECT_TRUE(Contem(b->GetModulosFixos(), c));
}

TEST(SolucaoBuild, ListChangesClearBuilt) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 1, {1});
    e.solucao->Build();
    ASSERT_TRUE(e.solucao->IsBuilt());
    Modulo* m = e.solucao->GetModulos()[0];
    std::vector<Modulo*> outra;
    // Taking a single module out of the lists is enough to make the built state out of date.
    e.solucao->RemoveModuloLista(m, outra, false);
    EXPECT_FALSE(e.solucao->IsBuilt());

    e.solucao->Build();
    auto* grupo = new GrupoDisc({}, QStringLiteral("G"), false);
    // This call and the repeated one below both return 0, so the result does not tell a new group
    // from a known one. Only the first changes the list and clears the flag; the repeat leaves the
    // solution built.
    EXPECT_EQ(e.solucao->AddGrupoDisc(grupo), 0);
    EXPECT_FALSE(e.solucao->IsBuilt());
    e.solucao->Build();
    EXPECT_EQ(e.solucao->AddGrupoDisc(grupo), 0);
    EXPECT_TRUE(e.solucao->IsBuilt());
}

} // namespace
