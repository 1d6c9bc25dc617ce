/*
 * Checks the candidate's cost functions on timetables small enough to count the defects by hand. A
 * test sets the calendar, prohibitions and parameters, adds its modules and then builds the
 * candidate with Candidato(). The cost functions then take -1 for the whole timetable or a
 * module's index for that module's share. CalculaCusto gathers the same criteria into one array of
 * values and returns their weighted sum.
 */
#include "optim/candidato/CustoCandidato.h"
#include "optim/candidato/CandidatoFixture.h"

#include <gtest/gtest.h>

namespace {

// One lesson module of one time unit per hour given, on day 1.
void Aulas(CandidatoEscola& e, std::initializer_list<int> horas, int dia = 1) {
    for (int h : horas)
        e.AddModulo(e.disc, dia, h, 1);
}

} // namespace

TEST(CustoCandidato, ClassGaps) {
    struct Caso {
        const char* nome;
        std::vector<int> naoMarcadas;
        std::vector<int> proibidas;
        int furos;
    } casos[] = {
        {"two free teaching hours", {}, {}, 2},
        {"an unmarked hour is no gap", {4}, {}, 1},
        {"prohibited hours are no gaps", {}, {3, 4}, 0},
    };
    // Each case gets its own school, so no calendar change or prohibition leaks into the next.
    // Lessons at hours 1, 2 and 5 leave hours 3 and 4 open: 2 gaps, 1 when hour 4 is unmarked, 0
    // when both are prohibited.
    for (const Caso& caso : casos) {
        CandidatoEscola e(5, 8);
        for (int h : caso.naoMarcadas)
            e.escola.epoca.SetHoraMarcada(h, false);
        for (int h : caso.proibidas)
            e.turma->SetProibicao(1, h);
        Aulas(e, {1, 2, 5});
        CHorarioModulos& c = e.Candidato();
        EXPECT_EQ(CustoTurmaFuros(c, -1), caso.furos) << caso.nome;
        // The prohibition is the class's alone, so its teacher still has 2 gaps in that case. The
        // std::string makes this a comparison of text; two plain literals would compare addresses.
        EXPECT_EQ(CustoDocFuros(c, -1),
                  caso.nome == std::string("prohibited hours are no gaps") ? 2 : caso.furos)
            << caso.nome;
        ExpectDeltasCoerentes(c);
    }
}

TEST(CustoCandidato, TheLunchHourAndTheStartOfTheAfternoonAreNoGaps) {
    CandidatoEscola e(5, 8);
    e.escola.epoca.SetInicio_Almoco(4);
    e.escola.epoca.SetFim_Almoco(6);
    e.escola.epoca.SetDuracao_Almoco(1);
    // Hours 4 and 5 stay free between the lessons at 3 and 6. Lunch takes one of them and the
    // other falls at the start of the afternoon, so neither counts.
    Aulas(e, {1, 2, 3, 6, 7, 8});
    CHorarioModulos& c = e.Candidato();
    EXPECT_EQ(CountFurosTurmaDia(c, 0, 1, true), 0);
    EXPECT_EQ(CountFurosTurmaDia(c, 0, 1, false), 0);
    EXPECT_EQ(CustoTurmaFuros(c, -1), 0);
}

TEST(CustoCandidato, LunchTimeMissing) {
    struct Caso {
        std::initializer_list<int> aulas;
        int falta;
    } casos[] = {{{5, 7}, 1}, {{5}, 0}, {{5, 6, 7}, 2}};
    // Lunch needs 2 free hours within hours 5 to 7. Lessons at 5 and 7 leave only hour 6, so 1 is
    // missing; a lesson at 5 leaves two, so none is; three lessons leave nothing, so 2 are.
    for (const Caso& caso : casos) {
        CandidatoEscola e(5, 8);
        e.escola.epoca.SetInicio_Almoco(5);
        e.escola.epoca.SetFim_Almoco(7);
        e.escola.epoca.SetDuracao_Almoco(2);
        Aulas(e, caso.aulas);
        CHorarioModulos& c = e.Candidato();
        EXPECT_EQ(CustoTurmaAlmoco(c, -1), caso.falta);
        EXPECT_EQ(CustoDocAlmoco(c, -1), caso.falta);
        ExpectDeltasCoerentes(c);
    }
}

TEST(CustoCandidato, HoursPerDayInTimeUnits) {
    // 5 hours at 2 units per hour allow 10 units a day.
    for (int aulas : {10, 11}) {
        // The day has 12 hours so that 11 single-unit lessons fit, one more than the limit allows.
        CandidatoEscola e(5, 12, 2.0);
        e.Param().NumTurmaMaxHorasDia = 5;
        for (int h = 1; h <= aulas; ++h)
            e.AddModulo(e.disc, 1, h, 1);
        CHorarioModulos& c = e.Candidato();
        EXPECT_EQ(CustoTurmaMaxAulasDia(c, -1), aulas - 10);
        ExpectDeltasCoerentes(c);
    }
}

TEST(CustoCandidato, RunsOfLessons) {
    struct Caso {
        std::initializer_list<int> aulas;
        std::initializer_list<int> naoMarcadas;
        int excesso;
        int defeito;
    } casos[] = {
        {{1, 2, 3, 4, 5, 6}, {}, 1, 0},
        {{1, 2, 3, 5, 6, 7}, {4}, 1, 0}, // the break does not end the run
        {{1, 3, 4, 5, 6, 7}, {}, 0, 1},
    };
    // A run may have 2 to 5 lessons. Six in a row are 1 too many; in the last case the lone lesson
    // at hour 1 is 1 too few, while hours 3 to 7 make exactly 5.
    for (const Caso& caso : casos) {
        CandidatoEscola e(5, 8);
        for (int h : caso.naoMarcadas)
            e.escola.epoca.SetHoraMarcada(h, false);
        e.Param().NumTurmaMaxHorasSeguidas = 5;
        e.Param().NumTurmaMinHorasSeguidas = 2;
        Aulas(e, caso.aulas);
        CHorarioModulos& c = e.Candidato();
        EXPECT_EQ(CustoTurmaMaxAulasSeguidas(c, -1), caso.excesso);
        EXPECT_EQ(CustoTurmaMinAulasSeguidas(c, -1), caso.defeito);
        int hora = 1;
        EXPECT_EQ(CountBlocoTurma(c, 1, hora, 0), caso.excesso ? 6 : 1);
        ExpectDeltasCoerentes(c);
    }
}

TEST(CustoCandidato, OverlapsProhibitionsAndChoiceLevels) {
    CandidatoEscola e(5, 8);
    e.turma->SetProibicao(2, 2);
    e.turma->SetEscolha(3, 1, 1);
    e.turma->SetEscolha(3, 2, 1);
    e.prof->SetEscolha(3, 1, 2);
    e.AddModulo(e.disc, 1, 1, 2);
    e.AddModulo(e.disc, 1, 2, 1); // shares hour 2 with the first
    e.AddModulo(e.disc, 2, 2, 1); // on a prohibited hour
    e.AddModulo(e.disc, 0, 0, 2);
    CHorarioModulos& c = e.Candidato();
    EXPECT_EQ(CustoTurmaAulasSobrepostas(c, -1), 1);
    EXPECT_EQ(CustoDocAulasSobrepostas(c, -1), 1);
    EXPECT_EQ(CustoTurmaTemposProib(c, -1), 1);
    // Choice cells count while no lesson uses them: day 3 is empty, so the class has two open at
    // level 1 and the teacher one at level 2.
    EXPECT_EQ(CustoTurmaHorasEscolha(c, 1, -1), 2);
    EXPECT_EQ(CustoDocHorasEscolha(c, 2, -1), 1);
    EXPECT_EQ(CustoAulasPorColocar(c, -1), 2);
    EXPECT_EQ(CustoAulasPorColocar(c, 3), 2);
    // Counted in time units, not modules: the placed modules give 2 + 1 + 1, and the unplaced one
    // is left out.
    EXPECT_EQ(CustoTurmaAulasSemSala(c, -1), 4);
    EXPECT_EQ(CustoDiscAulasMesmaDisc(c, -1), 2);
    // A module covering the two free level-1 cells: -2 in its entry 2.
    c.Coloca(3, 1, 3);
    CHorarioModulos::Valores v{};
    c.CalculaCusto(v, 3);
    EXPECT_EQ(v[2], -2);
    EXPECT_EQ(v[31], 0);
    ExpectDeltasCoerentes(c);
}

TEST(CustoCandidato, WeightsDecideWhatIsCounted) {
    CandidatoEscola e(5, 8);
    for (int i = 0; i < ParamOptimizacao::NumPesos; ++i)
        e.Param().SetPeso(i, 0);
    // Set after the loop, so that the zeroing cannot clear it. Only the unplaced module then costs
    // anything: 3 units at weight 7 make 21, and the two lessons sharing hour 1 add nothing.
    e.Param().SetPeso(ParamOptimizacao::PesoTotal, 7);
    e.AddModulo(e.disc, 1, 1, 1);
    e.AddModulo(e.disc, 1, 1, 1);
    e.AddModulo(e.disc, 0, 0, 3);
    CHorarioModulos& c = e.Candidato();
    CHorarioModulos::Valores v{};
    EXPECT_EQ(c.CalculaCusto(v, -1), 21);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(v[i], 0) << i;
    EXPECT_EQ(v[31], 3);
    // Only the explicit call with -1 is counted; building the candidate adds no full evaluation.
    EXPECT_EQ(c.GetNumAvaliacoesCompletas(), 1);
}

TEST(CustoCandidato, TheClassLimitSwitchesItsCriterionOff) {
    CandidatoEscola e(5, 8);
    e.Param().NumTurmaMaxHorasDia = 0;
    CHorarioModulos& c = e.Candidato();
    // A limit of 0 means no limit: the criterion's weight becomes 0, while entry 8 keeps its own.
    EXPECT_EQ(c.GetPeso(5), 0);
    EXPECT_EQ(c.GetPeso(8), 10);
    EXPECT_EQ(c.GetPeso(31), e.Param().GetPesoTotal());
}
