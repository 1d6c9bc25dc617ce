/*
 * Checks the population that owns the candidate: the spacing zone around a partner module, the
 * answers of an empty population and the order of the criterion weights. Candidato() must run
 * before pop is used, even where its result is ignored.
 */
#include "optim/candidato/CandidatoFixture.h"

#include <gtest/gtest.h>

TEST(HorarioModulosPop, SpacingZoneAroundThePartner) {
    struct Caso {
        int diaParceiro;
        int espacoDias;
        int espacoHoras;
        int area;
    } casos[] = {
        {2, 0, 1, 1}, // zone: hours 4 to 7 of day 2
        {2, 0, 2, 2}, // hours 3 to 8
        {3, 0, 2, 0},
        {3, 1, 2, 2}, // the neighbouring days too
    };
    for (const Caso& caso : casos) {
        CandidatoEscola e(5, 10);
        e.AddModulo(e.disc, 2, 3, 2);
        e.AddModulo(e.disc, caso.diaParceiro, 5, 2);
        e.Candidato();
        // Module 0 covers hours 3 and 4, and the result is how many of them lie in the zone: a
        // zone of hours 4 to 7 catches only hour 4, so the area is 1.
        EXPECT_EQ(e.pop->AreaEspacamento(0, 0, 2, 3, 1, caso.espacoDias, caso.espacoHoras), caso.area)
            << caso.diaParceiro << " " << caso.espacoDias << " " << caso.espacoHoras;
    }
}

TEST(HorarioModulosPop, AnUnmarkedHourWidensTheZone) {
    for (bool marcada : {true, false}) {
        CandidatoEscola e(5, 10);
        e.escola.epoca.SetHoraMarcada(4, marcada);
        e.AddModulo(e.disc, 2, 3, 1);
        e.AddModulo(e.disc, 2, 5, 2);
        e.Candidato();
        // The zone before hour 5 normally ends at hour 4 and misses the lesson at 3. An unmarked
        // hour 4 is skipped, so the zone reaches hour 3.
        EXPECT_EQ(e.pop->AreaEspacamento(0, 0, 2, 3, 1, 0, 1), marcada ? 0 : 1);
    }
}

TEST(HorarioModulosPop, EmptyPopulation) {
    CandidatoEscola e(5, 8);
    e.AddModulo(e.disc, 1, 1, 1);
    CHorarioModulosPop pop(0, &e.escola.tab);
    EXPECT_EQ(pop.GetNumCandidatos(), 0);
    EXPECT_EQ(pop.GetCandidato(0), nullptr);
    EXPECT_TRUE(pop.GetEspacamentos().empty());
    EXPECT_THROW(pop.GetViolacoesEspacamento(0, 0, 1, 1), std::invalid_argument);
    CHorarioModulos sem;
    EXPECT_EQ(sem.GetPeso(3), -1);
}

TEST(HorarioModulosPop, WeightsInCandidateOrder) {
    CandidatoEscola e(5, 8);
    e.Param().SetPeso(ParamOptimizacao::PesoTurmaDiscOpcao, 4);
    e.Param().SetPeso(ParamOptimizacao::PesoDocAulasSobrepostas, 9);
    e.Param().NumDocMinHorasSeguidas = 0;
    CHorarioModulos& c = e.Candidato();
    EXPECT_EQ(c.GetPeso(30), 4);
    EXPECT_EQ(c.GetPeso(18), 9);
    EXPECT_EQ(c.GetPeso(21), 0);
    // Valid entries end at 31; past them the answer is -1, not an exception.
    EXPECT_EQ(c.GetPeso(32), -1);
}
