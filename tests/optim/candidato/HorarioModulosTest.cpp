/*
 * Exercises the candidate timetable itself: how modules enter and leave cells, how counters and
 * undo records follow, how copies behave and when a placement is refused. Coloca takes day, hour
 * and module index, and DesColoca takes the index alone. Tests that change a placed module take it
 * out before placing it again, so that its old cells are released from the counters.
 */
#include "optim/candidato/CandidatoFixture.h"
#include "optim/candidato/CustoCandidato.h"
#include "optim/candidato/PosicaoModuloComposto.h"

#include <gtest/gtest.h>

TEST(HorarioModulos, SlotsOfAFiveByEightWeek) {
    CandidatoEscola e(5, 8);
    CHorarioModulos& c = e.Candidato();
    EXPECT_EQ(c.GetNumCelulas(), 40);
    // Cells are numbered from 0, day by day: (2 - 1) * 8 + (3 - 1) = 10. Hour 9 of day 1 therefore
    // runs on into day 2, while day 6 would give 40, past the last cell, and yields -1.
    EXPECT_EQ(c.GetSlot(2, 3), 10);
    EXPECT_EQ(c.GetSlot(1, 9), 8); // the first cell of day 2
    EXPECT_EQ(c.GetSlot(6, 1), -1);
    EXPECT_THROW(c.IsSlotMarcado(40), std::invalid_argument);
}

TEST(HorarioModulos, ColocaListsTheBlockAndDesColocaRestoresTheCounters) {
    CandidatoEscola e(5, 8);
    e.AddModulo(e.disc, 0, 0, 2);
    e.AddModulo(e.disc, 3, 4, 1);
    CHorarioModulos& c = e.Candidato();
    EXPECT_EQ(c.GetValorModulo(0), 0); // unplaced when built
    const EstadoCandidato antes(c);

    c.Coloca(3, 4, 0);
    // Day 3, hour 4 is cell 19. Module 1 was already there and the new module goes behind it; its
    // second unit is alone in cell 20.
    EXPECT_EQ(c.GetCelula(19).GetModulos(), (std::vector<std::int16_t>{1, 0}));
    EXPECT_EQ(c.GetCelula(20).GetModulos(), (std::vector<std::int16_t>{0}));
    EXPECT_EQ(c.GetContadorTurma(0, 19), 2);
    EXPECT_EQ(c.GetContadorTurma(0, 20), 1);
    EXPECT_EQ(c.GetContadorProfessor(0, 20), 1);

    c.DesColoca(0);
    EXPECT_TRUE(EstadoCandidato(c) == antes);
    EXPECT_EQ(c.GetDia(0), 0);
    EXPECT_EQ(c.GetContadorTurma(0, 19), 1);
}

TEST(HorarioModulos, AnUndoneUnplacedRecordLeavesTheModuleOutWithoutRoom) {
    CandidatoEscola e(5, 8);
    SalaHorario* sala = e.escola.AddSala("S1");
    e.AddModulo(e.disc, 0, 0, 1);
    CHorarioModulos& c = e.Candidato();
    // Saved while the module has neither hour nor room, so this single record must reverse both
    // the placement and the room change below.
    c.PushUndo(0);
    c.Coloca(2, 2, 0);
    c.TrocaSala(0, sala, nullptr);
    c.UndoMoves(1);
    EXPECT_FALSE(c.IsColocado(0));
    EXPECT_EQ(c.GetPosicao(0)->GetSala(), nullptr);
    EXPECT_EQ(c.GetContadorTurma(0, c.GetSlot(2, 2)), 0);
}

TEST(HorarioModulos, CopiesAreIndependentAndKeepTheUnplacedList) {
    CandidatoEscola e(5, 8);
    e.AddModulo(e.disc, 1, 1, 1);
    e.AddModulo(e.disc, 0, 0, 1);
    CHorarioModulos& c = e.Candidato();
    CHorarioModulos copia(c);
    copia.Coloca(3, 3, 1);
    EXPECT_FALSE(c.IsColocado(1));
    EXPECT_EQ(c.GetContadorTurma(0, c.GetSlot(3, 3)), 0);
    CHorarioModulos outra;
    outra = copia;
    EXPECT_TRUE(EstadoCandidato(outra) == EstadoCandidato(copia));
    // A second assignment must replace the earlier contents, including the list of unplaced
    // modules, which again holds just module 1.
    outra = c;
    EXPECT_EQ(outra.GetNumValoresModulo(), 1);
    EXPECT_EQ(outra.GetValorModulo(0), 1);
}

TEST(HorarioModulos, UnplacedModulesInPlacementOrder) {
    CandidatoEscola e(5, 8);
    Modulo* curto = e.AddModulo(e.disc, 0, 0, 1);
    Modulo* longo = e.AddModulo(e.disc, 0, 0, 2);
    Modulo* restrito = e.AddModulo(e.disc, 0, 0, 1);
    e.AddModulo(e.disc, 1, 1, 1);
    for (Modulo* m : {curto, longo})
        for (int h = 1; h <= 5; ++h)
            m->AddPosicaoPossivel(1, h);
    for (int h = 1; h <= 3; ++h)
        restrito->AddPosicaoPossivel(2, h);
    CHorarioModulos& c = e.Candidato();
    // The old entry checks that the list is replaced, not appended to. Module 2 comes first with
    // only 3 possible positions; modules 1 and 0 tie at 5, so the longer one leads. The placed
    // module is absent.
    std::vector<int> lista{99};
    c.GetModulosPorColocar(lista);
    EXPECT_EQ(lista, (std::vector<int>{2, 1, 0}));
}

TEST(HorarioModulos, CompositeTeachersCountOnlyWhereTheirMemberIs) {
    CandidatoEscola e(5, 8);
    ProfessorHorario* outro = e.escola.AddProfessor(2, "Rui");
    DiscAtrib* fis = e.escola.AddDisc(e.turma, "FIS", 1, 0, 0, 0.0, {}, {outro});
    auto* composto = new ModuloComposto(5, 8, true, nullptr);
    auto* a = new Modulo(e.disc, 2, 3, 1, nullptr);
    auto* b = new Modulo(fis, 2, 4, 1, nullptr);
    // Despite their name, these calls are what makes a and b members of the composite, in the
    // order GetMembro later returns them.
    composto->CheckIncompatibilidade(a);
    composto->CheckIncompatibilidade(b);
    e.escola.solucao->AddModulo(composto);
    e.turma->AddModulo(composto);
    composto->RegistaProfessores();
    CHorarioModulos& c = e.Candidato();
    ASSERT_FALSE(c.GetPosicao(0)->IsSimples());
    EXPECT_EQ(c.GetContadorProfessor(0, c.GetSlot(2, 3)), 1);
    EXPECT_EQ(c.GetContadorProfessor(0, c.GetSlot(2, 4)), 0);
    EXPECT_EQ(c.GetContadorProfessor(1, c.GetSlot(2, 4)), 1);

    // Unplaced and placed an hour later, the members keep their offsets.
    c.DesColoca(0);
    c.Coloca(3, 5, 0);
    const CPosicaoModulo* p = c.GetPosicao(0);
    EXPECT_EQ(p->GetMembro(0)->GetHora(), 5);
    EXPECT_EQ(p->GetMembro(1)->GetHora(), 6);
    EXPECT_EQ(c.GetContadorProfessor(1, c.GetSlot(3, 6)), 1);
    EXPECT_EQ(c.GetContadorProfessor(1, c.GetSlot(3, 5)), 0);
}

TEST(HorarioModulos, SecondaryValueAndDistances) {
    CandidatoEscola e(5, 8);
    Modulo* m = e.AddModulo(e.disc, 1, 5, 1); // cell 4
    m->SetId(3);
    // This module and the next share an id, which is what makes them interchangeable when
    // Distancia compares two candidates.
    e.AddModulo(e.disc, 1, 6, 1)->SetId(4);
    e.AddModulo(e.disc, 1, 8, 1)->SetId(4);
    CHorarioModulos& c = e.Candidato();
    EXPECT_EQ(c.CalculaCustoSecundario(0), 75);
    EXPECT_EQ(c.GetDistancia(0, 1), 1); // adjacent blocks
    EXPECT_EQ(c.GetDistancia(0, 2), 3);
    CHorarioModulos copia(c);
    EXPECT_EQ(c.Distancia(copia), 0);
    // Both modules come out before either goes back, so the swap never has them sharing a cell.
    copia.DesColoca(1);
    copia.DesColoca(2);
    copia.Coloca(1, 8, 1);
    copia.Coloca(1, 6, 2); // two interchangeable modules swapped
    EXPECT_EQ(c.Distancia(copia), 0);
    copia.DesColoca(0);
    copia.Coloca(2, 1, 0);
    EXPECT_EQ(c.Distancia(copia), 1);
}

TEST(HorarioModulos, PlacementTestsOfTheHardCriteria) {
    CandidatoEscola e(5, 8);
    DiscAtrib* por = e.escola.AddDisc(e.turma, "POR");
    e.AddModulo(e.disc, 1, 1, 3);
    e.AddModulo(por, 2, 1, 1);
    e.Param().NumTurmaMaxHorasDia = 0;
    e.turma->SetProibicao(4, 3);
    CHorarioModulos& c = e.Candidato();
    // The block lasts 3 units: from hour 7 it would need hour 9 of an 8-hour day, while from hour
    // 6 it ends exactly at hour 8.
    EXPECT_FALSE(c.IsColocavel(3, 7, 0)); // runs past the last hour
    EXPECT_TRUE(c.IsColocavel(3, 6, 0));
    // The second hour of the block is prohibited for the class.
    EXPECT_TRUE(ProibidaTurmaEm(c, 4, 2, 0));
    EXPECT_FALSE(c.IsColocavel(4, 2, 0));
    EXPECT_FALSE(c.IsColocavel(2, 1, 0)); // overlaps the class's lesson
    // With the limit 0 the per-day test is skipped, with 2 it refuses.
    c.DesColoca(1);
    c.Coloca(3, 1, 1);
    EXPECT_TRUE(c.IsColocavel(3, 2, 0));
    // Changed after the candidate was built, yet the next test obeys it, so the limit is read when
    // a placement is tested. The lesson at hour 1 plus a 3-unit block make 4 units, 2 over the
    // limit.
    e.escola.solucao->GetParametros().NumTurmaMaxHorasDia = 2;
    EXPECT_FALSE(c.IsColocavel(3, 2, 0));
    EXPECT_EQ(ExcessoHorasDiaTurmaEm(c, 3, 2, 0), 2);
    EXPECT_GT(c.GetNumTestesColocacao(), 0);
}

TEST(HorarioModulos, PoeUltimoMovesTheIndexLikeRemoveThenAdd) {
    struct Caso {
        std::vector<int> lista;
        int indice;
    };
    // Last already, first, in the middle, inside a list longer than a search block, and not listed.
    std::vector<int> longa(40);
    for (int k = 0; k < 40; ++k)
        longa[static_cast<size_t>(k)] = k;
    // The expected list comes from really removing and adding the index, so {3, 1, 2} with index 3
    // gives {1, 2, 3}. An index that is not listed is simply appended, also to an empty list.
    const Caso casos[] = {{{1, 2, 3}, 3}, {{3, 1, 2}, 3}, {{1, 3, 2}, 3}, {longa, 21}, {{1, 2}, 7}, {{}, 5}};
    for (const Caso& caso : casos) {
        CHoraModulo emSitio(1, true, false);
        CHoraModulo esperada(1, true, false);
        for (int i : caso.lista) {
            emSitio.AddModulo(i);
            esperada.AddModulo(i);
        }
        emSitio.PoeUltimo(caso.indice);
        esperada.RemoveModulo(caso.indice);
        esperada.AddModulo(caso.indice);
        EXPECT_EQ(emSitio.GetModulos(), esperada.GetModulos()) << "index " << caso.indice;
    }
}
