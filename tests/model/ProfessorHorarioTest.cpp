/*
 * Exercises a teacher's timetable inside a small school that each test builds afresh: assignments
 * are linked with a percentage share, lessons and support hours are put into cells, and the
 * timetable is then asked for its totals. Links run both ways, so the tests look at the teacher
 * and at the assignment. Taught hours come from lesson cells weighted by share and night credit,
 * while support hours come from a separate grid or from service recorded by code. The school's
 * term supplies the units per hour, the night rule and the names of support codes, so a test sets
 * these before it reads a total.
 */
#include "EscolaFixture.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Two codes for support hours and recorded service. They must differ from each other and from 99,
// which the tests use as a code with nothing recorded.
constexpr int K = 7;
constexpr int L = 8;

// Fills `n` cells of the teacher's week with lessons of the assignment, day by day.
void Preenche(Escola& e, DiscAtrib* d, int n) {
    // The division gives the day and the remainder the hour, both counted from 1: with 10 hours a
    // day, i = 9 lands on day 1 hour 10 and i = 10 on day 2 hour 1. The caller must keep n within
    // the week, since nothing here stops at the last day.
    for (int i = 0; i < n; ++i)
        e.Coloca(d, 1 + i / e.horas, 1 + i % e.horas, 1);
}

// The assignments are created and linked out of order, so the expected list can only come from
// sorting: class 10A before 10B, then type 0 before 2, then division 1 before 2. The MAT of 10B
// comes last although MAT sorts before POR, because the class weighs more than the subject.
TEST(ProfessorHorarioAssignments, OrderedByClassSubjectTypeAndDivision) {
    Escola e;
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* matB = e.AddDisc(b, QStringLiteral("MAT"), 1);
    DiscAtrib* porP2 = e.AddDisc(a, QStringLiteral("POR"), 2, 2);
    DiscAtrib* porP1 = e.AddDisc(a, QStringLiteral("POR"), 2, 1);
    DiscAtrib* porSem = e.AddDisc(a, QStringLiteral("POR"), 0);
    matB->LigaProfessor(p, 10);
    porP2->LigaProfessor(p, 20);
    porP1->LigaProfessor(p, 30);
    porSem->LigaProfessor(p, 40);
    // A second link of the same pair changes nothing: the first share, 40, stays and the count is
    // 4, not 5.
    porSem->LigaProfessor(p, 99);
    EXPECT_EQ(p->GetDiscAtribs(), (std::vector<DiscAtrib*>{porSem, porP1, porP2, matB}));
    EXPECT_EQ(p->GetNumDiscs(), 4);
    EXPECT_EQ(p->GetHorasDisc(porSem), 40);
    EXPECT_EQ(p->GetHorasDisc(porP1), 30);
    EXPECT_EQ(p->GetHorasDisc(matB), 10);
    // An assignment that was never linked to this teacher has a share of 0.
    EXPECT_EQ(p->GetHorasDisc(e.AddDisc(a, QStringLiteral("FIS"))), 0);
    // The repeated link is one link, both ways.
    EXPECT_EQ(porSem->GetProfessores(), std::vector<ProfessorHorario*>{p});
}

TEST(ProfessorHorarioAssignments, ClearingDropsAssignmentsWithTheirShares) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 1, {1}, {p}, 60);
    e.Coloca(d, 1, 1, 1);
    // Recorded service is kept apart from the assignments, so the check for 0 services after
    // clearing needs an entry of its own.
    p->AddHorasDisc(K, 2.0);
    p->Limpar();
    EXPECT_EQ(p->GetNumDiscs(), 0);
    EXPECT_TRUE(p->GetDiscAtribs().empty());
    EXPECT_EQ(p->GetHorasDisc(d), 0);
    EXPECT_EQ(p->GetNumServicos(), 0);
    EXPECT_FALSE(p->HasAulas());
    // The assignment no longer tells the cleared teacher; a new share lines up again.
    EXPECT_FALSE(d->HasProfessor(p));
    // The assignment no longer knows p, so placing its lesson leaves the teacher's grid empty.
    e.Coloca(d, 1, 2, 1);
    EXPECT_FALSE(p->HasAulas());
    // The new share counts alone: 30, with nothing left of the earlier 60.
    d->LigaProfessor(p, 30);
    EXPECT_EQ(p->GetHorasDisc(d), 30);
    EXPECT_TRUE(d->HasProfessor(p));
}

TEST(ProfessorHorarioHours, ExtraHoursAgainstTheContract) {
    struct Caso {
        int celulas;
        double esperado;
    };
    // One cell is one hour here, so 22 cells against a contract of 20 give 2 and 18 cells give -2.
    // Missing hours show as a negative number; the result does not stop at zero.
    for (const Caso& c : {Caso{22, 2.0}, Caso{18, -2.0}}) {
        // A new school for each case keeps the lessons of the first out of the total of the
        // second.
        Escola e;
        TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
        ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"), QString(), 20.0);
        DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 1, {1}, {p});
        Preenche(e, d, c.celulas);
        EXPECT_DOUBLE_EQ(p->GetHorasExtra(), c.esperado) << c.celulas;
    }
}

TEST(ProfessorHorarioHours, SharesWeightEachCell) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* inteira = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 1, {1}, {p}, 100);
    DiscAtrib* metade = e.AddDisc(t, QStringLiteral("FIS"), 1, 0, 1, 1, {1}, {p}, 50);
    DiscAtrib* alheia = e.AddDisc(t, QStringLiteral("ING"));

    e.Coloca(metade, 1, 1, 1);
    EXPECT_DOUBLE_EQ(p->GetHorasExtra(), 0.5);
    e.Coloca(inteira, 1, 1, 1); // 100 % and 50 % in one cell
    // The cell is counted once for both lessons: the total stays at 0.5 and becomes neither 1.0
    // nor 1.5.
    EXPECT_DOUBLE_EQ(p->GetHorasExtra(), 0.5);
    // This lesson goes straight into the teacher's grid with an assignment the teacher has no
    // share in, so it occupies a cell but adds 0 hours.
    p->InsertAula(t, alheia, 2, 1, nullptr);
    EXPECT_DOUBLE_EQ(p->GetHorasExtra(), 0.5);
}

TEST(ProfessorHorarioHours, NightCredit) {
    Escola e;
    e.epoca.SetInicio_Noite(10);
    e.epoca.SetCreditos_Noite(1.5);
    e.epoca.AddHoraExtra(K, QStringLiteral("Cargo"));
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    p->InsertApoio(1, 9, K);
    p->InsertApoio(1, 10, K);

    // With the switch at 1, hour 9 counts 1 and hour 10, where the night starts, counts 1.5,
    // together 2.5. With 0, both support hours count 1.
    e.epoca.SetContabilizacao_Horas_Extra(1);
    EXPECT_DOUBLE_EQ(p->GetHorasApoio(K), 2.5);
    e.epoca.SetContabilizacao_Horas_Extra(0);
    EXPECT_DOUBLE_EQ(p->GetHorasApoio(K), 2.0);

    // Teaching at night earns the credit whatever the accounting switch says.
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 1, {1}, {p});
    e.Coloca(d, 2, 10, 1);
    // The switch is still 0 here. The two support hours of day 1 do not enter the extra hours, so
    // one night lesson gives exactly 1.5.
    EXPECT_DOUBLE_EQ(p->GetHorasExtra(), 1.5);
}

TEST(ProfessorHorarioHours, SupportTextIsLocaleFree) {
    // A default-constructed QLocale is the current default, kept here to be put back at the end.
    // Otherwise later tests in the same process would run with the Portuguese one.
    const QLocale antes;
    // Portuguese writes a decimal comma, so the expected 1.5 with a point shows that the text does
    // not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    // Two units make an hour: three support cells are 3 / 2 = 1.5 hours and two cells are 1.0.
    Escola e(5, 10, 2.0);
    e.epoca.AddHoraExtra(K, QStringLiteral("Direção"));
    e.epoca.AddHoraExtra(L, QStringLiteral("Biblioteca"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    for (int h = 1; h <= 3; ++h)
        p->InsertApoio(1, h, K);
    EXPECT_DOUBLE_EQ(p->GetHorasApoio(K), 1.5);
    EXPECT_EQ(p->GetTextoHorasApoio(), QStringLiteral("Direção\t1.5 H\n"));

    p->InsertApoio(2, 1, L);
    p->InsertApoio(2, 2, L);
    EXPECT_EQ(p->UpdateInfo(), 2);
    EXPECT_EQ(p->GetInfoLabels(), (QStringList{QStringLiteral("Direção"), QStringLiteral("Biblioteca")}));
    EXPECT_EQ(p->GetInfoValues(), (QStringList{QStringLiteral("1.5 H"), QStringLiteral("1.0 H")}));
    QLocale::setDefault(antes);
}

TEST(ProfessorHorarioHours, RecordedServiceReplacesSupportLessons) {
    Escola e;
    e.epoca.AddHoraExtra(K, QStringLiteral("Cargo"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    p->AddHorasDisc(K, 4.0);
    p->AddHorasDisc(L, 1.0);
    EXPECT_DOUBLE_EQ(p->GetHorasApoio(K), 4.0);
    // The support cell is not added to the recorded 4.0, which would give 5.0; the record takes
    // its place.
    p->InsertApoio(1, 1, K);
    EXPECT_DOUBLE_EQ(p->GetHorasApoio(K), 4.0);
    EXPECT_DOUBLE_EQ(p->GetHorasApoio(99), 0.0);
    EXPECT_DOUBLE_EQ(p->GetHorasApoioTipo(K), 4.0);
    // The two methods differ for a code without a record: GetHorasApoio gives 0.0 but
    // GetHorasApoioTipo gives -1.0, so a caller must test the latter before adding it up.
    EXPECT_DOUBLE_EQ(p->GetHorasApoioTipo(99), -1.0);
    // UpdateInfo answers 2, for the recorded codes K and L, yet the row set here stays as it is.
    p->SetInfo(QStringLiteral("x\ty\n"), QLatin1Char('\t'));
    EXPECT_EQ(p->UpdateInfo(), 2);
    EXPECT_EQ(p->GetInfoLabels(), QStringList{QStringLiteral("x")});
}

TEST(ProfessorHorarioSupport, LessonsAndSupportShareCellsAsSpecified) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {3, 1}, {p});
    GrelhaSemanal* apoio = p->GetGrelhaApoio();

    // A cell with a lesson takes no support lesson; a support cell is replaced in place.
    e.Coloca(d, 1, 1, 1);
    p->InsertApoio(1, 1, K);
    EXPECT_EQ(apoio->GetNumAulasColocadas(), 0);
    p->InsertApoio(2, 1, K);
    p->InsertApoio(2, 1, L);
    EXPECT_EQ(apoio->GetNumAulasColocadas(), 1);
    EXPECT_TRUE(apoio->GetDia(2).GetHora(1)->HasAulaCom(L));

    // A run takes the support hours it covers; a single lesson keeps them.
    for (int h = 2; h <= 5; ++h)
        p->InsertApoio(3, h, K);
    // Five support hours exist at this point, one on day 2 and four on day 3. The run over hours 2
    // to 4 removes three of them, which leaves the 2 counted at the end.
    t->InsertAulaDebug(d, 3, 2, 3, nullptr, false);
    d->InsertAulas(t, 3, 2, 3, nullptr);
    for (int h = 2; h <= 4; ++h)
        EXPECT_FALSE(apoio->GetDia(3).HasAulas(h)) << h;
    EXPECT_TRUE(apoio->GetDia(3).HasAulas(5));
    e.Coloca(d, 3, 5, 1);
    EXPECT_TRUE(apoio->GetDia(3).HasAulas(5));
    EXPECT_EQ(apoio->GetNumAulasColocadas(), 2);
}

TEST(ProfessorHorarioQueries, CheckBlocoReportsTheLessonsOfARun) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* a = e.AddDisc(t, QStringLiteral("A"), 1, 0, 0, 0, {}, {p});
    DiscAtrib* b = e.AddDisc(t, QStringLiteral("B"), 1, 0, 0, 0, {}, {p});
    struct Caso {
        // The four hours of the block from hour 3 on; null stands for a free hour.
        std::vector<DiscAtrib*> horas;
        bool temAulas;
        // True when the four hours have the same content throughout, which includes four free
        // hours.
        bool umaAula;
        // Neighbouring hours of one assignment make one entry, but a later return to it makes
        // another: a, b, a, a is listed as a, b, a.
        std::vector<DiscAtrib*> lista;
    };
    const Caso casos[] = {
        {{a, a, a, a}, true, true, {a}},
        {{a, a, nullptr, nullptr}, true, false, {a}},
        {{nullptr, nullptr, b, b}, true, false, {b}},
        {{nullptr, nullptr, nullptr, nullptr}, false, true, {}},
        {{a, b, a, a}, true, false, {a, b, a}},
    };
    // Each case gets a day of its own, so its lessons do not mix with those of the case before.
    int dia = 1;
    for (const Caso& c : casos) {
        for (int i = 0; i < 4; ++i) {
            if (c.horas[static_cast<size_t>(i)])
                e.Coloca(c.horas[static_cast<size_t>(i)], dia, 3 + i, 1);
        }
        AulaList lista;
        bool temAulas = false;
        bool umaAula = false;
        p->CheckBloco(dia, 3, 4, &lista, temAulas, umaAula);
        EXPECT_EQ(temAulas, c.temAulas) << dia;
        EXPECT_EQ(umaAula, c.umaAula) << dia;
        std::vector<DiscAtrib*> discs;
        for (const Aula* aula : lista)
            discs.push_back(aula->GetDiscAtrib());
        EXPECT_EQ(discs, c.lista) << dia;
        ++dia;
    }
}

TEST(ProfessorHorarioQueries, IdentityByCodeAndNumberText) {
    Escola e;
    ProfessorHorario* p = e.AddProfessor(42, QStringLiteral("Ana"), QStringLiteral("AN"));
    // Number and full name differ from the first teacher's; only the text AN is shared. That is
    // enough for IsSame, while IsMesmoProfessor tells the two apart.
    ProfessorHorario* q = e.AddProfessor(43, QStringLiteral("Outra Ana"), QStringLiteral("AN"));
    QString codigo;
    p->GetCodigo(codigo);
    EXPECT_EQ(codigo, QStringLiteral("42"));
    EXPECT_EQ(p->GetCodigoTipo(), 3);
    EXPECT_EQ(p->GetTipo(), TemHorario::TIPO_PROFESSOR);
    EXPECT_TRUE(p->IsSame(q));
    EXPECT_FALSE(p->IsMesmoProfessor(q));
}

} // namespace
