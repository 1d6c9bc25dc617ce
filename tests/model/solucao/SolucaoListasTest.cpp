/*
 * Checks the lists a solution keeps and the links between their members: lookups by kind and
 * index, classes counted as open, term order between two solutions, removal and sorting. Objects
 * enter through the fixture, and the solution's answers are compared with the pointers it handed
 * back. Failed lookups answer nullptr or -1. The module lists per class and teacher are drawn from
 * only after Build.
 */
#include "model/EscolaFixture.h"

#include "model/GrupoDisc.h"
#include "model/solucao/Modulo.h"

#include <gtest/gtest.h>

namespace {

TEST(SolucaoListas, LookupsByKind) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(12, QStringLiteral("Ana"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    struct Caso {
        QString texto;
        int tipo;
        TemHorario* esperado;
    };
    // Kind 0 searches classes, 1 teachers by their number and 3 rooms. Case counts in class names,
    // and text that is no number finds no teacher.
    const Caso casos[] = {
        {QStringLiteral("10A"), 0, t},     {QStringLiteral("10a"), 0, nullptr}, {QStringLiteral("12"), 1, p},
        {QStringLiteral("x"), 1, nullptr}, {QStringLiteral("12"), 2, nullptr},  {QStringLiteral("S1"), 3, s},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(e.solucao->FindHorario(c.texto, c.tipo), c.esperado)
            << c.texto.toStdString() << ' ' << c.tipo;
    // Starts at -2 so that the -1 below proves that a failed search writes the index.
    int i = -2;
    EXPECT_EQ(e.solucao->FindSalaHorarioIndex(QStringLiteral("S2"), i), nullptr);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(e.solucao->FindTurmaHorarioIndex(QStringLiteral("10A"), i), t);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(e.solucao->FindProfessorHorarioPorNome(QStringLiteral("Ana")), p);
    EXPECT_EQ(e.solucao->GetIndiceCelula(1, 1), 0);
    // Cells run day by day from 0, with ten hours a day: (2-1)*10 + (3-1) = 12. Days 0 and 6 lie
    // outside the five days and give -1.
    EXPECT_EQ(e.solucao->GetIndiceCelula(2, 3), 12);
    EXPECT_EQ(e.solucao->GetIndiceCelula(6, 1), -1);
    EXPECT_EQ(e.solucao->GetIndiceCelula(0, 1), -1);
}

TEST(SolucaoListas, OpenWindowCounts) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* u = e.AddTurma(QStringLiteral("10B"));
    // Releasing a class that is not open answers 0 and leaves no negative count, so the next add
    // still answers 1.
    EXPECT_EQ(e.solucao->ReleaseTurmaAberta(t), 0);
    EXPECT_EQ(e.solucao->AddTurmaAberta(t), 1);
    EXPECT_EQ(e.solucao->AddTurmaAberta(u), 1);
    // Opening a class again raises its count without listing it twice, so index 2 below is empty.
    EXPECT_EQ(e.solucao->AddTurmaAberta(t), 2);
    EXPECT_EQ(e.solucao->GetTurmaAberta(0), t);
    EXPECT_EQ(e.solucao->GetTurmaAberta(1), u);
    EXPECT_EQ(e.solucao->GetTurmaAberta(2), nullptr);
    EXPECT_EQ(e.solucao->ReleaseTurmaAberta(t), 1);
    EXPECT_TRUE(e.solucao->IsTurmaAberta(t));
    EXPECT_EQ(e.solucao->ReleaseTurmaAberta(t), 0);
    EXPECT_FALSE(e.solucao->IsTurmaAberta(t));
}

TEST(SolucaoListas, TermOrderBetweenSolutions) {
    struct Caso {
        int inicioA;
        const char* siglaA;
        int inicioB;
        const char* siglaB;
        bool anterior;
        bool mesma;
    };
    // An earlier start is not enough on its own: the sigla must not sort after the other one. Case
    // is ignored; by character code "a" would sort after "B" and the third row would fail.
    const Caso casos[] = {
        {100, "A", 200, "B", true, false},  // earlier, sigla not greater
        {100, "C", 200, "B", false, false}, // earlier but its sigla sorts after
        {100, "a", 100, "B", true, false},  // same start, smaller sigla
        {100, "b", 100, "B", false, true},  // same term, case aside
    };
    for (const Caso& c : casos) {
        Escola a, b;
        a.epoca.SetData_Inicio(CDateTime(static_cast<double>(c.inicioA)));
        a.epoca.SetSigla(QString::fromLatin1(c.siglaA));
        b.epoca.SetData_Inicio(CDateTime(static_cast<double>(c.inicioB)));
        b.epoca.SetSigla(QString::fromLatin1(c.siglaB));
        EXPECT_EQ(a.solucao->IsEpocaAnterior(b.solucao.get()), c.anterior) << c.siglaA << ' ' << c.siglaB;
        EXPECT_EQ(a.solucao->IsMesmaEpoca(b.solucao.get()), c.mesma) << c.siglaA << ' ' << c.siglaB;
    }
}

TEST(SolucaoListas, RemovingTeachersAndClassesLeavesNoLinks) {
    Escola e;
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    DiscAtrib* ing = e.AddDisc(a, QStringLiteral("ING"), 1, 0, 1, 1, {1}, {p});
    DiscAtrib* fra = e.AddDisc(b, QStringLiteral("FRA"), 1, 0, 1, 1, {1});
    // The same teacher is director and second secretary, so the removal has to clear both roles as
    // well as the assignment's teacher list.
    a->SetDirector(p, nullptr, p, nullptr, 1);
    e.solucao->AddGrupoDisc(new GrupoDisc({ing}, QStringLiteral("LE"), false));
    e.solucao->AddGrupoDisc(new GrupoDisc({fra}, QStringLiteral("LF"), false));

    e.solucao->RemoveProfessorHorario(p);
    EXPECT_TRUE(e.solucao->GetProfessores().empty());
    EXPECT_EQ(a->GetDirector(), nullptr);
    EXPECT_EQ(a->GetSecretario2(), nullptr);
    EXPECT_EQ(ing->GetNumProfessores(), 0);

    // Checks on this class and its assignment come before this call; afterwards only 10B and its
    // assignment are used.
    e.solucao->DeleteTurma(a);
    ASSERT_EQ(e.solucao->GetTurmas().size(), 1u);
    EXPECT_EQ(e.solucao->GetTurmas()[0], b);
    // The group left without members went with the class.
    ASSERT_EQ(e.solucao->GetGrupos().size(), 1u);
    EXPECT_EQ(e.solucao->GetGrupos()[0]->GetNome(), QStringLiteral("LF"));
    EXPECT_EQ(e.solucao->FindGrupoDiscDe(fra), e.solucao->GetGrupos()[0]);

    e.solucao->Build();
    ASSERT_EQ(e.solucao->GetNumModulos(), 1);
    // A module whose assignment has no teacher has no teacher list to draw from.
    EXPECT_EQ(e.solucao->GetModulosProfessorAleatorio(0), nullptr);
    EXPECT_NE(e.solucao->GetModulosTurmaAleatoria(0), nullptr);
    // There is one module, so index 1 is out of range and answers nullptr.
    EXPECT_EQ(e.solucao->GetModulosTurmaAleatoria(1), nullptr);
}

TEST(SolucaoListas, SortsAreStable) {
    Escola e;
    ProfessorHorario* c = e.AddProfessor(3, QStringLiteral("Carla"));
    ProfessorHorario* a = e.AddProfessor(1, QStringLiteral("Ana"));
    ProfessorHorario* b = e.AddProfessor(2, QStringLiteral("Bruno"));
    // The second flag chooses ascending or descending; number and name give the same order for
    // these three teachers.
    e.solucao->OrdenaProfessores(true, true);
    EXPECT_EQ(e.solucao->GetProfessores(), (std::vector<ProfessorHorario*>{a, b, c}));
    e.solucao->OrdenaProfessores(true, false);
    EXPECT_EQ(e.solucao->GetProfessores(), (std::vector<ProfessorHorario*>{c, b, a}));
    TurmaHorario* t2 = e.AddTurma(QStringLiteral("10B"));
    TurmaHorario* t1 = e.AddTurma(QStringLiteral("10A"));
    std::vector<TurmaHorario*> lista{t2, t1};
    // Sorts only the list passed in; the solution keeps its classes in the order they were added.
    e.solucao->OrdenaTurmas(true, &lista);
    EXPECT_EQ(lista, (std::vector<TurmaHorario*>{t1, t2}));
    EXPECT_EQ(e.solucao->GetTurmas(), (std::vector<TurmaHorario*>{t2, t1}));
}

} // namespace
