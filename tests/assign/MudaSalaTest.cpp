// The room change of a class window's run of lessons, without its window: the rooms offered, the
// run's length, the change alone or with the subject group, and the undo records.
#include "MudaSalaFixture.h"

#include "assign/MudaSala.h"
#include "model/AulaPrf.h"
#include "store/cmd/CmdAlteraSalaAulaSimples.h"
#include "store/cmd/CmdAlteraSalaGrupoAulas.h"

namespace {

using MudaSalaTest = MudaSalaFixture;

TEST_F(MudaSalaTest, TheOfferLeavesOutProhibitedAndTakenRoomsAndAlwaysHoldsTheLessonsOwn) {
    AbreComFrame();
    // 10A MAT on day 3, hours 1-2, in S1: S2 and S'3 are free (the quote reaches SQL bound); the
    // solution's order.
    EXPECT_EQ(Oferta("10A", 3, 1, 2), (QStringList{"S'3", "S1", "S2"}));
    // A prohibition row in any hour of the run keeps a room out, though memory says it is free.
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S2", 3, 2, 0, ""});
    EXPECT_EQ(Oferta("10A", 3, 1, 2), (QStringList{"S'3", "S1"}));
    // The lesson's own room stays even when prohibited.
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S1", 3, 1, 0, ""});
    EXPECT_EQ(Oferta("10A", 3, 1, 2), (QStringList{"S'3", "S1"}));
    // 11A's MAT in S1 on day 2 (hours 1-2): S2 is free then.
    EXPECT_EQ(Oferta("11A", 2, 1, 2), (QStringList{"S'3", "S1", "S2"}));
    // Over hours 2-3, 10A's POR in S2 at hour 3 keeps S2 out, in memory and in the database;
    // 11A's own rows in S1 do not.
    EXPECT_EQ(Oferta("11A", 2, 2, 2), (QStringList{"S'3", "S1"}));
}

TEST_F(MudaSalaTest, TheRunShrinksToTheLessonsBlockInItsRoom) {
    AbreComFrame();
    EXPECT_EQ(CMudaSala::DuracaoBloco(T("10A"), 3, 1, 3), 2);
    EXPECT_EQ(CMudaSala::DuracaoBloco(T("10A"), 3, 1, 1), 1);
    EXPECT_EQ(CMudaSala::DuracaoBloco(T("10A"), 3, 2, 3), 1);
    EXPECT_EQ(CMudaSala::DuracaoBloco(T("10A"), 4, 1, 3), 1);
}

TEST_F(MudaSalaTest, NoRoomLeavesTheRunRoomlessAndUndoPutsTheRoomBack) {
    AbreComFrame();
    CMudaSala::Executa(tab.get(), T("10A"), Aula("10A", 3, 1), nullptr, 3, 1, 2);
    EXPECT_EQ(Sala(Aula("10A", 3, 1)), "-");
    EXPECT_EQ(Sala(Aula("10A", 3, 2)), "-");
    EXPECT_FALSE(S("S1")->IsOcupada(3, 1));
    EXPECT_FALSE(S("S1")->IsOcupada(3, 2));
    EXPECT_TRUE(frame.documentos["10A"].modificado);
    ASSERT_EQ(frame.registos.size(), 1u);
    frame.Anula();
    EXPECT_EQ(Sala(Aula("10A", 3, 1)), "S1");
    EXPECT_EQ(Sala(Aula("10A", 3, 2)), "S1");
    EXPECT_TRUE(S("S1")->IsOcupada(3, 1));
    EXPECT_FALSE(frame.documentos["10A"].modificado);
}

TEST_F(MudaSalaTest, ARoomChangeMovesTheTeachersAndTheRooms) {
    AbreComFrame();
    CMudaSala::Executa(tab.get(), T("10A"), Aula("10A", 3, 1), S("S2"), 3, 1, 2);
    EXPECT_EQ(Sala(Aula("10A", 3, 1)), "S2");
    EXPECT_TRUE(S("S2")->IsOcupada(3, 1));
    EXPECT_TRUE(S("S2")->IsOcupada(3, 2));
    EXPECT_FALSE(S("S1")->IsOcupada(3, 1));
    const auto* prf =
        dynamic_cast<const AulaPrf*>(tab->GetSolucao()->FindProfessorHorario(1)->GetAulas(3, 1)->front());
    ASSERT_NE(prf, nullptr);
    EXPECT_EQ(prf->GetSala(), S("S2"));
    frame.Anula();
    EXPECT_EQ(prf->GetSala(), S("S1"));
    EXPECT_FALSE(S("S2")->IsOcupada(3, 1));
    EXPECT_TRUE(S("S1")->IsOcupada(3, 2));
}

TEST_F(MudaSalaTest, TheSameRoomGroupIsAskedAboutAndNoChangesTheLessonAlone) {
    AbreComFrame();
    recorder->answer = IDNO;
    CMudaSala::Executa(tab.get(), T("10A"), Aula("10A", 2, 3), S("S1"), 2, 3, 2);
    EXPECT_EQ(recorder->questions, PerguntaGrupo());
    EXPECT_EQ(Sala(Aula("10A", 2, 3)), "S1");
    EXPECT_EQ(tab->GetGrupoDisc(Aula("10A", 2, 3)->GetDiscAtrib()), nullptr);
    // The group's rows go with the class's save; the undo puts the assignment back in its group.
    const long long linhas = Count("AgrupamentoDisciplinas", "Disciplina='POR'");
    EXPECT_GT(linhas, 0);
    ASSERT_EQ(frame.registos.size(), 1u);
    EXPECT_NE(dynamic_cast<CCmdAlteraSalaAulaSimples*>(frame.registos.front().get()), nullptr);
    frame.Anula();
    EXPECT_EQ(Sala(Aula("10A", 2, 3)), "S2");
    EXPECT_NE(tab->GetGrupoDisc(Aula("10A", 2, 3)->GetDiscAtrib()), nullptr);
    EXPECT_EQ(Count("AgrupamentoDisciplinas", "Disciplina='POR'"), linhas);
}

TEST_F(MudaSalaTest, YesChangesTheWholeGroupAndItsUndoEveryMember) {
    AbreComFrame();
    recorder->answer = IDYES;
    DiscAtrib* por = Aula("10A", 2, 3)->GetDiscAtrib();
    CMudaSala::Executa(tab.get(), T("10A"), Aula("10A", 2, 3), S("S'3"), 2, 3, 2);
    EXPECT_EQ(Sala(Aula("10A", 2, 4)), "S'3");
    EXPECT_NE(tab->GetGrupoDisc(por), nullptr);
    ASSERT_EQ(frame.registos.size(), 1u);
    auto* cmd = dynamic_cast<CCmdAlteraSalaGrupoAulas*>(frame.registos.front().get());
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->GetMovidas().size(), 2u);
    EXPECT_TRUE(frame.documentos["10A"].grupoAlterado);
    frame.Anula();
    EXPECT_EQ(Sala(Aula("10A", 2, 3)), "S2");
    EXPECT_EQ(Sala(Aula("10A", 2, 4)), "S2");
    EXPECT_FALSE(frame.documentos["10A"].grupoAlterado);
    EXPECT_FALSE(frame.documentos["10A"].modificado);
}

} // namespace
