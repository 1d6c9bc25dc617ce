/*
 * Evaluates one small timetable twice, as the optimiser's candidate and as the model's solution,
 * and requires both to agree criterion by criterion and in total. Coloca fills the model with
 * modules, and Candidato() is called only once the lessons, prohibitions, choice levels and
 * parameters are in place, so both evaluations work from the same data.
 */
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/CustoSolucao.h"
#include "optim/candidato/CandidatoFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Day 0 leaves the module unplaced and ignores the room; the last lesson added below uses this, so
// that there is an unplaced lesson to count.
Modulo* Coloca(CandidatoEscola& e, DiscAtrib* disc, int dia, int hora, int duracao,
               SalaHorario* sala = nullptr) {
    Modulo* m = e.AddModulo(disc, 0, 0, duracao);
    if (dia > 0) {
        if (sala)
            m->SetSala(sala, dia, hora);
        m->Coloca(dia, hora);
    }
    return m;
}

} // namespace

// On a hand-made school without overlapping lessons (which the two settings count differently)
// they count the same defects: the candidate's cost is in tenths. The demo school's test adds
// composites, optional subjects, spacing and proximity rules.
TEST(CandidatoSolucao, TheCandidatesCostIsTenTimesTheSolutions) {
    CandidatoEscola e(5, 8);
    e.escola.epoca.SetInicio_Almoco(4);
    e.escola.epoca.SetFim_Almoco(6);
    e.escola.epoca.SetDuracao_Almoco(1);
    TurmaHorario* t2 = e.escola.AddTurma("T2");
    ProfessorHorario* prof2 = e.escola.AddProfessor(2, "Rui");
    SalaHorario* sala = e.escola.AddSala("S1");
    DiscAtrib* por = e.escola.AddDisc(e.turma, "POR", 1, 0, 0, 0.0, {}, {prof2});
    DiscAtrib* ing = e.escola.AddDisc(t2, "ING", 1, 0, 0, 0.0, {}, {prof2});
    DiscAtrib* fis = e.escola.AddDisc(t2, "FIS", 1, 0, 0, 0.0, {}, {e.prof});
    e.escola.solucao->AplicaDefinicoesEpoca();
    e.escola.solucao->MarcaHorasInactivas();
    e.turma->SetProibicao(3, 8);
    e.prof->SetProibicao(4, 1);
    e.turma->SetEscolha(5, 2, 1);
    e.prof->SetEscolha(5, 3, 2);
    e.disc->SetEscolha(4, 7, 3);
    Coloca(e, e.disc, 1, 1, 2, sala);
    Coloca(e, e.disc, 1, 5, 1);
    Coloca(e, e.disc, 2, 3, 2);
    Coloca(e, por, 1, 3, 1);
    Coloca(e, por, 3, 2, 1);
    Coloca(e, ing, 1, 1, 1);
    Coloca(e, ing, 1, 6, 2);
    Coloca(e, fis, 2, 1, 1);
    Coloca(e, fis, 4, 4, 2);
    Coloca(e, fis, 0, 0, 1);
    // With these limits e.turma has 4 units on day 1 (hours 1, 2, 3 and 5), one over the 3
    // allowed, and its hours 1 to 3 run one past the 2 allowed.
    e.Param().NumTurmaMaxHorasDia = 3;
    e.Param().NumTurmaMaxHorasSeguidas = 2;
    e.Param().NumDocMaxHorasDia = 3;
    e.Param().NumDocMinHorasSeguidas = 3;
    e.Param().SetPeso(ParamOptimizacao::PesoDocDiasAulas, 2);
    CHorarioModulos& c = e.Candidato();

    CHorarioModulos::Valores v{};
    const int custo = c.CalculaCusto(v, -1);
    std::array<double, CriterioCusto::NumCriterios> custos{};
    const double custoSolucao = CalculaCustoSolucao(e.escola.solucao.get(), nullptr, custos);
    for (int i = 0; i < CriterioCusto::NumCriterios; ++i) {
        // The two sides number their criteria differently, so IndiceSolucao translates the
        // candidate's index first.
        EXPECT_NEAR(c.GetPeso(i) * v[i], 10.0 * custos[CriterioCusto::IndiceSolucao(i)], 1e-6)
            << CriterioCusto::GetNome(i);
    }
    EXPECT_EQ(custo, static_cast<int>(std::lround(10.0 * custoSolucao)));
    // Rules out an agreement reached only because both costs are zero.
    EXPECT_GT(custo, 0);
}
