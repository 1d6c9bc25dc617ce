#include "DemoSchool.h"
#include "db/ADODatabase.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/CustoSolucao.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/GeradorAleatorio.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "store/TabHora.h"
#include "support/RecordingMessageHandler.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// The demo school with its constructive placement, loaded by the store: composites of option
// groups, lab halves and a level group across two classes, optional subjects, spacing rules, and
// three proximity rules added to it (within a class, with a member of a composite, and across
// two classes).
class CandidatoDemo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
        QString erro;
        ASSERT_TRUE(CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(path, true, &erro))
            << erro.toStdString();
        {
            CADODatabase db;
            db.Open(path);
            const struct {
                int numero;
                const char *turma, *disciplina, *tipo;
                int turno, horas, soTurma;
            } regras[] = {
                {901, "7A", "MAT", "Teo", 0, 0, 1},  {901, "7A", "PORT", "Teo", 0, 0, 1},
                {902, "10A", "FQA", "Teo", 0, 1, 1}, {902, "10A", "BG", "Lab", 1, 1, 1},
                {903, "12A", "ING", "Teo", 0, 0, 0}, {903, "12B", "CD", "Teo", 0, 0, 0},
            };
            for (const auto& r : regras)
                db.Execute(
                    QStringLiteral("INSERT INTO EspacamentoDisciplinasEx (NumEpoca, NumEspaco, Turma, "
                                   "Disciplina, TipoAula, Turno, EspacoDias, EspacoHoras, SoTurma, "
                                   "Almoco, MesmaDisciplina) VALUES (1, ?, ?, ?, ?, ?, -1, ?, ?, 0, 0)"),
                    {r.numero, r.turma, r.disciplina, r.tipo, r.turno, r.horas, r.soTurma});
        }
        tab = std::make_unique<TabHora>(path, dir.path());
        ASSERT_NE(tab->GetSolucao(), nullptr);
        pop = std::make_unique<CHorarioModulosPop>(1, tab.get());
    }

    ScopedMessageRecorder recorder;
    QTemporaryDir dir;
    std::unique_ptr<TabHora> tab;
    std::unique_ptr<CHorarioModulosPop> pop;
};

} // namespace

// Seeded random feasible moves: every criterion's whole change equals the
// change of the moved module's own form, and the running cost stays equal
// to a whole recomputation.
TEST_F(CandidatoDemo, OneModuleFormsPriceEveryMoveExactly) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    ASSERT_GT(c.GetNumModulos(), 50);
    CGeradorAleatorio rnd(20261214);
    CHorarioModulos::Valores todo{}, antes{}, depois{}, novoTodo{};
    int custo = c.CalculaCusto(todo, -1);
    int movimentos = 0;
    for (int tentativa = 0; tentativa < 20000 && movimentos < 1000; ++tentativa) {
        const int m = rnd.Rand(c.GetNumModulos());
        const bool retira = c.IsColocado(m) && rnd.Rand(10) == 0;
        const int dia = 1 + rnd.Rand(c.GetNumDias());
        const int hora = 1 + rnd.Rand(c.GetNumHoras());
        if (!retira && !c.IsColocavel(dia, hora, m))
            continue;
        const int custoAntes = c.CalculaCusto(antes, m);
        c.DesColoca(m);
        c.ClearSala(m);
        if (!retira)
            c.Coloca(dia, hora, m);
        const int custoDepois = c.CalculaCusto(depois, m);
        const int recalculado = c.CalculaCusto(novoTodo, -1);
        for (int i = 0; i < CHorarioModulos::NumCriterios; ++i) {
            ASSERT_EQ(novoTodo[i] - todo[i], depois[i] - antes[i])
                << "criterion " << i << ", move " << movimentos << " of module " << m;
        }
        custo += custoDepois - custoAntes;
        ASSERT_EQ(custo, recalculado) << "move " << movimentos;
        todo = novoTodo;
        ++movimentos;
    }
    EXPECT_EQ(movimentos, 1000);
}

TEST_F(CandidatoDemo, NoPlacedModuleBreaksAHardCriterionWhereTheDemoPutIt) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    int colocados = 0;
    for (int m = 0; m < c.GetNumModulos(); ++m) {
        if (!c.IsColocado(m))
            continue;
        ++colocados;
        // The module's own block is seen by the test: take it out first.
        const int dia = c.GetDia(m);
        const int hora = c.GetPrimeiraHora(m);
        c.DesColoca(m);
        EXPECT_TRUE(c.IsColocavel(dia, hora, m)) << "module " << m;
        c.Coloca(dia, hora, m);
    }
    EXPECT_GT(colocados, 0);
}

// Composites, optional subjects, spacing and proximity rules included, the candidate counts every
// criterion as the solution does: its cost, in tenths, is ten times the solution's.
TEST_F(CandidatoDemo, TheCandidatesCostIsTenTimesTheSolutions) {
    CHorarioModulos& c = *pop->GetCandidato(0);
    CHorarioModulos::Valores v{};
    const int custo = c.CalculaCusto(v, -1);
    std::array<double, CriterioCusto::NumCriterios> custos{};
    const double custoSolucao = CalculaCustoSolucao(tab->GetSolucao(), nullptr, custos);
    for (int i = 0; i < CriterioCusto::NumCriterios; ++i) {
        EXPECT_NEAR(c.GetPeso(i) * v[i], 10.0 * custos[CriterioCusto::IndiceSolucao(i)], 1e-6)
            << CriterioCusto::GetNome(i);
    }
    EXPECT_EQ(custo, static_cast<int>(std::lround(10.0 * custoSolucao)));
    // The rules are there and count: options and proximity add to their criteria.
    EXPECT_GT(v[CriterioCusto::TurmaDiscOpcao], 0);
    EXPECT_GT(pop->GetAproximacao(c, -1), 0);
}
