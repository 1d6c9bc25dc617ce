// Lessons and marks deleted from the class, teacher, room and subject windows, and lessons moved
// by dragging them inside a class window.
#include "OperacoesFixture.h"

#include "model/AulaApoio.h"
#include "store/cmd/CmdApagarAulaApoio.h"
#include "store/cmd/CmdApagarAulaSimplesTurma.h"
#include "store/cmd/CmdApagarHoraEscolhida.h"
#include "store/cmd/CmdApagarHoraProibida.h"
#include "store/cmd/CmdApagarSalaOcupada.h"
#include "store/cmd/CmdInserirAulaTurma.h"
#include "store/cmd/CmdInserirHoraEscolhida.h"
#include "store/cmd/CmdInserirHoraProibida.h"

#include <tuple>

namespace {

using P = ParamOptimizacao;

class ApagaTest : public OperacoesFixture {};

// POR is placed after MAT in the same cell, and the delete takes POR: the lesson placed last
// counts as the cell's first. Emptying the whole timetable then removes the one lesson left.
TEST_F(ApagaTest, DeleteDaTurmaLevaSoAPrimeiraAulaEApagarAulasTodas) {
    AbreStore();
    Coloca("7A", "MAT", 1, 2);
    Coloca("7A", "POR", 1, 2);
    EXPECT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false));
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("MAT"));
    EXPECT_EQ(D("7A", "POR")->GetColocadas(), 0);
    EXPECT_EQ(tab->ApagaAulasHorarioTurma(nullptr, T("7A")), 1);
    EXPECT_EQ(Celula("7A", 1, 2), QString());
    // The count covers both deletes, one command from each.
    EXPECT_EQ(frame.Conta<CCmdApagarAulaSimplesTurma>(), 2);
}

TEST_F(ApagaTest, SelecaoSobreUmIntervaloApagaDosDoisLados) {
    // With hour 3 unable to take lessons, a span of three hours from hour 2 covers 2, 3 and 4 but
    // fills only 2 and 4. The delete gets the same span and has to reach the lesson beyond the
    // gap.
    Exec("UPDATE Horas SET TipoHora=0 WHERE Hora=3");
    AbreStore();
    Coloca("7A", "MAT", 1, 2, 3, "S1");
    ASSERT_EQ(Ocupadas(T("7A"), 1), (std::vector<int>{2, 4}));
    EXPECT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 2, 3, true, false));
    EXPECT_TRUE(Ocupadas(T("7A"), 1).empty());
    EXPECT_TRUE(Ocupadas(S("S1"), 1).empty());
    // One record per lesson run, in one action.
    EXPECT_EQ(frame.registos.size(), 1u);
    // Conta looks inside an action: the single record above holds two commands, one for each side
    // of the gap.
    EXPECT_EQ(frame.Conta<CCmdApagarAulaSimplesTurma>(), 2);
}

// The delete spans hours 2 to 4: a forbidden cell, a preferred cell, and a lesson whose cell is
// also forbidden. The first two lose their marks, with one command each. Undoing everything brings
// the marks back, the preference at its old level 2, and hour 4 is occupied again.
TEST_F(ApagaTest, DeleteLimpaMarcasDasCelulasVaziasEAnularRepoe) {
    AbreStore();
    T("7A")->SetProibicao(1, 2);
    T("7A")->SetEscolha(1, 3, 2);
    Coloca("7A", "MAT", 1, 4);
    T("7A")->SetProibicao(1, 4);
    EXPECT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 2, 3, true, false));
    EXPECT_FALSE(T("7A")->IsProibida(1, 2));
    EXPECT_EQ(T("7A")->GetEscolha(1, 3), 0);
    // An occupied cell keeps its marks.
    EXPECT_TRUE(T("7A")->IsProibida(1, 4));
    EXPECT_EQ(frame.Conta<CCmdApagarHoraProibida>(), 1);
    EXPECT_EQ(frame.Conta<CCmdApagarHoraEscolhida>(), 1);
    frame.AnulaTudo();
    EXPECT_TRUE(T("7A")->IsProibida(1, 2));
    EXPECT_EQ(T("7A")->GetEscolha(1, 3), 2);
    EXPECT_TRUE(T("7A")->IsOcupada(1, 4));
}

// A consolidated term refuses each delete called here with one message and no change. The call for
// the whole timetable reports 0 deleted lessons and the others that return a value report false.
TEST_F(ApagaTest, EpocaConsolidadaRecusaTodasAsJanelas) {
    AbreStore();
    Coloca("7A", "MAT", 1, 2);
    tab->GetEpoca()->SetConsolidada(1);
    EXPECT_FALSE(tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false));
    EXPECT_EQ(tab->ApagaAulasHorarioTurma(nullptr, T("7A")), 0);
    EXPECT_FALSE(tab->ApagaAulasHorarioProfessor(nullptr, P(1), 1, 2));
    EXPECT_FALSE(tab->ApagaAulasHorarioSala(nullptr, S("S1"), 1, 2));
    EXPECT_FALSE(tab->ApagaAulasHorarioDisciplina(nullptr, D("7A", "MAT"), 1, 3));
    tab->ApagaPreferencias(nullptr, T("7A"));
    // Messages are compared in the order of the calls. The second and the last, for the whole
    // timetable and for the preferences, have their own wording.
    EXPECT_EQ(msg->erros, (QStringList{QStringLiteral("Impossivel Apagar.  Época Consolidada. "),
                                       QStringLiteral("Impossivel apagar aulas.  Época Consolidada. "),
                                       QStringLiteral("Impossivel Apagar.  Época Consolidada. "),
                                       QStringLiteral("Impossivel Apagar.  Época Consolidada. "),
                                       QStringLiteral("Impossivel Apagar.  Época Consolidada. "),
                                       QStringLiteral("Impossivel apagar aulas.  Época Consolidada. ")}));
    EXPECT_TRUE(T("7A")->IsOcupada(1, 2));
    // Coloca ran earlier in this test, so an empty list also shows that placing a lesson this way
    // leaves no record. The record counts in the other tests depend on that.
    EXPECT_TRUE(frame.registos.empty());
}

// A lesson seen from the room window is refused, while a reservation or a mark in the same grid
// can be deleted there.
TEST_F(ApagaTest, JanelaDaSalaNaoApagaAulasMasApagaReservas) {
    AbreStore();
    Coloca("7A", "MAT", 1, 2, 1, "S1");
    EXPECT_FALSE(tab->ApagaAulasHorarioSala(nullptr, S("S1"), 1, 2));
    EXPECT_TRUE(S("S1")->IsOcupada(1, 2));
    EXPECT_TRUE(frame.registos.empty());

    ASSERT_TRUE(tab->ObservacaoHora(1, 4, QStringLiteral("Reunião"), S("S1")));
    EXPECT_TRUE(tab->ApagaAulasHorarioSala(nullptr, S("S1"), 1, 4));
    EXPECT_FALSE(S("S1")->IsOcupada(1, 4));
    ASSERT_EQ(frame.Conta<CCmdApagarSalaOcupada>(), 1);
    // The cast needs the newest record to be the command itself and not a group of several; this
    // delete makes just one command. The command keeps the reservation's text, which undo needs to
    // rebuild it.
    EXPECT_EQ(static_cast<CCmdApagarSalaOcupada*>(frame.registos.back().get())->GetTexto(),
              QStringLiteral("Reunião"));
    frame.Anula();
    EXPECT_TRUE(S("S1")->GetGrelha()->GetDia(1).IsReservada(4));
    QString texto;
    // A reservation sits in the cell's lesson list like a lesson, so its text is read from the
    // first entry.
    S("S1")->GetAulas(1, 4)->front()->GetTexto(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Reunião")));

    S("S1")->SetEscolha(1, 5, 1);
    EXPECT_TRUE(tab->ApagaAulasHorarioSala(nullptr, S("S1"), 1, 5));
    EXPECT_EQ(S("S1")->GetEscolha(1, 5), 0);
    // The same call succeeded two lines earlier. With the mark gone there is nothing left to
    // delete, and that is reported as false.
    EXPECT_FALSE(tab->ApagaAulasHorarioSala(nullptr, S("S1"), 1, 5));
}

// From the teacher window a class lesson stays, but support lessons and marks on empty cells go,
// each with a command that can be undone.
TEST_F(ApagaTest, JanelaDoDocenteApagaApoioEMarcasNuncaAulas) {
    AbreStore();
    Coloca("7A", "MAT", 1, 2);
    EXPECT_FALSE(tab->ApagaAulasHorarioProfessor(nullptr, P(1), 1, 2));
    EXPECT_TRUE(P(1)->IsOcupada(1, 2));

    ASSERT_TRUE(tab->InsereAulaApoio(1, 4, 1, P(1)));
    EXPECT_TRUE(tab->ApagaAulasHorarioProfessor(nullptr, P(1), 1, 4));
    // Support lessons are kept in a grid of their own, so IsOcupada, used above for the class
    // lesson, is not what is checked here.
    EXPECT_FALSE(P(1)->GetGrelhaApoio()->GetDia(1).HasAulas(4));
    ASSERT_EQ(frame.Conta<CCmdApagarAulaApoio>(), 1);
    frame.Anula();
    ASSERT_TRUE(P(1)->GetGrelhaApoio()->GetDia(1).HasAulas(4));
    // Entries of the support grid are AulaApoio objects, which makes the cast valid. The code
    // shows that undo restores the same kind of support lesson and not just any entry.
    EXPECT_EQ(
        static_cast<const AulaApoio*>(P(1)->GetGrelhaApoio()->GetDia(1).GetAulas(4)->front())->GetCodigo(),
        1);

    P(1)->SetProibicao(1, 5);
    EXPECT_TRUE(tab->ApagaAulasHorarioProfessor(nullptr, P(1), 1, 5));
    EXPECT_FALSE(P(1)->IsProibida(1, 5));
    EXPECT_EQ(frame.Conta<CCmdApagarHoraProibida>(), 1);
}

// Four cells give the four outcomes: hour 2 holds a lesson and is refused, hours 3 and 4 are empty
// with a mark and are cleared, and hour 5 is empty without a mark, so there is nothing to delete.
TEST_F(ApagaTest, JanelaDaDisciplinaApagaSoMarcasDeCelulasVazias) {
    AbreStore();
    DiscAtrib* mat = D("7A", "MAT");
    mat->SetProibicao(1, 3);
    mat->SetEscolha(1, 4, 3);
    Coloca("7A", "MAT", 1, 2);
    // Set on the occupied cell so that the last check can show the refused delete left its level
    // at 1.
    mat->SetEscolha(1, 2, 1);
    EXPECT_FALSE(tab->ApagaAulasHorarioDisciplina(nullptr, mat, 1, 2));
    EXPECT_TRUE(tab->ApagaAulasHorarioDisciplina(nullptr, mat, 1, 3));
    EXPECT_TRUE(tab->ApagaAulasHorarioDisciplina(nullptr, mat, 1, 4));
    EXPECT_FALSE(tab->ApagaAulasHorarioDisciplina(nullptr, mat, 1, 5));
    EXPECT_FALSE(mat->IsProibida(1, 3));
    EXPECT_EQ(mat->GetEscolha(1, 4), 0);
    EXPECT_EQ(mat->GetEscolha(1, 2), 1);
}

// Clearing the preferences also reaches marks under lessons, which ApagaAulas leaves alone. The
// two marks become two separate records, unlike a delete over a span, which is a single one.
TEST_F(ApagaTest, ApagarPreferenciasLimpaCelulasOcupadasEAnularDevolveOsNiveis) {
    AbreStore();
    Coloca("7A", "MAT", 1, 2);
    T("7A")->SetEscolha(1, 2, 3);
    T("7A")->SetProibicao(2, 3);
    Coloca("7A", "POR", 2, 3);
    FakeDocumento* doc = frame.Documento(QStringLiteral("7A"));
    tab->ApagaPreferencias(doc, T("7A"));
    EXPECT_EQ(T("7A")->GetEscolha(1, 2), 0);
    EXPECT_FALSE(T("7A")->IsProibida(2, 3));
    EXPECT_EQ(frame.registos.size(), 2u);
    // Set by hand, so that the undo has a changed flag to put back to false.
    doc->modificado = true;
    frame.AnulaTudo();
    // Forced: the occupied cells get their marks back.
    EXPECT_EQ(T("7A")->GetEscolha(1, 2), 3);
    EXPECT_TRUE(T("7A")->IsProibida(2, 3));
    EXPECT_FALSE(doc->modificado);
    // Undo also moves the document's selection to the cell it restored. After both undos it rests
    // on (1,2), the cell of the preference.
    EXPECT_EQ(doc->diaSelecionado, 1);
    EXPECT_EQ(doc->horaSelecionada, 2);
}

// The range is day 1, hours 2 and 3, for three teachers at once. POR of 7A at hour 5 lies outside
// it and must survive.
TEST_F(ApagaTest, AulasDeTresDocentesEmVariasTurmasCadaUmaComRegisto) {
    Turma("7B");
    Turma("7C");
    Docente(3, "CD", "Carla Dias");
    Atribuicao("7C", "MAT", {2});
    Lecciona("7C", "MAT", 3);
    AbreStore();
    Coloca("7A", "MAT", 1, 2, 2, "S1");
    Coloca("7B", "POR", 1, 3, 1, "S2");
    Coloca("7C", "MAT", 1, 2, 2);
    Coloca("7A", "POR", 1, 5);
    tab->ApagaAulasProfessores(nullptr, 1, 2, 2, {P(1), P(2), P(3)});
    for (const char* turma : {"7A", "7B", "7C"})
        EXPECT_TRUE(T(turma)->GetAulas(1, 2) == nullptr || T(turma)->GetAulas(1, 2)->empty()) << turma;
    EXPECT_TRUE(Ocupadas(P(1), 1).empty());
    EXPECT_TRUE(Ocupadas(P(3), 1).empty());
    EXPECT_EQ(Ocupadas(T("7A"), 1), std::vector<int>{5});
    // One command for each class and hour: 7A and 7C at hours 2 and 3 make four, and 7B at hour 3
    // makes the fifth.
    EXPECT_EQ(frame.Conta<CCmdApagarAulaSimplesTurma>(), 5);
    frame.AnulaTudo();
    EXPECT_EQ(Ocupadas(T("7A"), 1), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(Ocupadas(T("7C"), 1), (std::vector<int>{2, 3}));
    // Undo restores the room together with the lesson.
    EXPECT_EQ(SalaDaCelula("7B", 1, 3), QStringLiteral("S2"));
}

// This delete goes through without a question or message and leaves no record, so it cannot be
// undone. It clears the class, room and teacher timetables and also takes the teachers off the
// assignment.
TEST_F(ApagaTest, AtribuicaoApagadaLevaTodasAsAulasSemPerguntar) {
    AbreStore();
    Coloca("7A", "MAT", 1, 2, 2, "S1");
    Coloca("7A", "MAT", 3, 1, 1);
    DiscAtrib* mat = D("7A", "MAT");
    tab->ApagaAulasDiscTurma(mat);
    EXPECT_TRUE(Ocupadas(T("7A"), 1).empty());
    EXPECT_TRUE(Ocupadas(T("7A"), 3).empty());
    EXPECT_TRUE(Ocupadas(S("S1"), 1).empty());
    EXPECT_TRUE(Ocupadas(P(1), 1).empty());
    EXPECT_EQ(mat->GetNumProfessores(), 0);
    EXPECT_EQ(mat->GetColocadas(), 0);
    EXPECT_TRUE(msg->eventos.isEmpty());
    EXPECT_TRUE(frame.registos.empty());
}

// The frame is what keeps the undo records. Without one, deleting and inserting must still work
// and return their usual results.
TEST_F(ApagaTest, SemFrameNadaFicaRegistadoEAsOperacoesCorrem) {
    AbreStore();
    tab->SetFrame(nullptr);
    Coloca("7A", "MAT", 1, 2);
    EXPECT_TRUE(tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false));
    EXPECT_EQ(tab->InsereAulas(nullptr, T("7A"), D("7A", "POR"), 1, 3, 1), 1);
    EXPECT_TRUE(frame.registos.empty());
}

// Both ways of rebuilding the solution, reloading the lessons and building the model, must empty
// the undo list, because a record made before a rebuild must not be undone after it.
TEST_F(ApagaTest, ReconstruirASolucaoLargaOsRegistos) {
    AbreStore();
    Coloca("7A", "MAT", 1, 2);
    tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false);
    ASSERT_FALSE(frame.registos.empty());
    tab->RecarregaAulas();
    EXPECT_TRUE(frame.registos.empty());
    tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false);
    // Placed again so that the next delete surely leaves a record for ConstroiModelo to drop,
    // whatever the reload left in the cell.
    Coloca("7A", "MAT", 1, 2);
    tab->ApagaAulas(nullptr, T("7A"), 1, 2, 1, true, false);
    tab->ConstroiModelo(1);
    EXPECT_TRUE(frame.registos.empty());
    // One clearing for each rebuild.
    EXPECT_EQ(frame.limpezas, 2);
}

// ---- Moves -------------------------------------------------------------------------------------

class MoveTest : public OperacoesFixture {};

// A move is one undo step: its deletion and its insertion are one record, and one undo puts the
// lesson back in its room and leaves the document as it was before the move.
TEST_F(MoveTest, UmMovimentoEUmRegistoQueUmAnularDesfazTodo) {
    AbreStore();
    Coloca("7A", "MAT", 1, 2, 1, "S1");
    FakeDocumento* doc = frame.Documento("7A");
    // Origins and destinations are lists of (day, hour) pairs matched by position: the lesson on
    // (1,2) goes to (2,4).
    EXPECT_TRUE(tab->MoveAulaTurma(doc, {{1, 2}}, {{2, 4}}, T("7A")));
    EXPECT_EQ(Celula("7A", 2, 4), QStringLiteral("MAT"));
    ASSERT_EQ(frame.registos.size(), 1u);
    EXPECT_EQ(frame.Conta<CCmdApagarAulaSimplesTurma>(), 1);
    EXPECT_EQ(frame.Conta<CCmdInserirAulaTurma>(), 1);
    // The window marks its document after the move.
    doc->modificado = true;
    frame.Anula();
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("MAT"));
    EXPECT_EQ(SalaDaCelula("7A", 1, 2), QStringLiteral("S1"));
    EXPECT_EQ(Celula("7A", 2, 4), QString());
    EXPECT_EQ(D("7A", "MAT")->GetColocadas(), 1);
    EXPECT_FALSE(doc->modificado);
}

// An empty cell can be moved too: its mark travels instead of a lesson. Clearing the origin and
// marking the destination are two commands in one record, so a single undo reverts both.
TEST_F(MoveTest, CelulaProibidaVaziaLimpaAOrigemEMarcaODestino) {
    AbreStore();
    T("7A")->SetProibicao(1, 2);
    EXPECT_TRUE(tab->MoveAulaTurma(nullptr, {{1, 2}}, {{2, 4}}, T("7A")));
    EXPECT_FALSE(T("7A")->IsProibida(1, 2));
    EXPECT_TRUE(T("7A")->IsProibida(2, 4));
    ASSERT_EQ(frame.registos.size(), 1u);
    EXPECT_EQ(frame.Conta<CCmdApagarHoraProibida>(), 1);
    EXPECT_EQ(frame.Conta<CCmdInserirHoraProibida>(), 1);
    frame.Anula();
    EXPECT_TRUE(T("7A")->IsProibida(1, 2));
    EXPECT_FALSE(T("7A")->IsProibida(2, 4));
}

// The destination was forbidden before the move, so undo must not simply clear it: that would lose
// a mark the move did not make.
TEST_F(MoveTest, DestinoJaProibidoFicaProibidoDepoisDeAnular) {
    AbreStore();
    T("7A")->SetProibicao(1, 2);
    T("7A")->SetProibicao(2, 4);
    EXPECT_TRUE(tab->MoveAulaTurma(nullptr, {{1, 2}}, {{2, 4}}, T("7A")));
    frame.AnulaTudo();
    EXPECT_TRUE(T("7A")->IsProibida(1, 2));
    EXPECT_TRUE(T("7A")->IsProibida(2, 4));
}

// The level moved, 3, replaces the 1 already at the destination. Undo has to bring back that 1,
// not 0, so the earlier level must be kept with the insertion.
TEST_F(MoveTest, NivelDePreferenciaMudaEAnularDevolveONivelAnterior) {
    AbreStore();
    T("7A")->SetEscolha(1, 2, 3);
    T("7A")->SetEscolha(2, 4, 1);
    EXPECT_TRUE(tab->MoveAulaTurma(nullptr, {{1, 2}}, {{2, 4}}, T("7A")));
    EXPECT_EQ(T("7A")->GetEscolha(1, 2), 0);
    EXPECT_EQ(T("7A")->GetEscolha(2, 4), 3);
    EXPECT_EQ(frame.Conta<CCmdInserirHoraEscolhida>(), 1);
    frame.AnulaTudo();
    EXPECT_EQ(T("7A")->GetEscolha(1, 2), 3);
    EXPECT_EQ(T("7A")->GetEscolha(2, 4), 1);
}

// MAT goes to hour 2 while POR leaves it for hour 3. Every origin has to be emptied before
// anything is inserted; otherwise MAT would meet POR at hour 2 and the overlap question would
// appear.
TEST_F(MoveTest, DuasAulasDescemUmaHoraSemPerguntas) {
    AbreStore();
    // Before :: only types and namespaces are looked up, so P is the ParamOptimizacao alias here,
    // although P(1) elsewhere calls a function. Without this weight an overlap might pass unasked
    // and the test would prove little.
    Peso(P::PesoTurmaAulasSobrepostas);
    Coloca("7A", "MAT", 1, 1);
    Coloca("7A", "POR", 1, 2);
    EXPECT_TRUE(tab->MoveAulaTurma(nullptr, {{1, 1}, {1, 2}}, {{1, 2}, {1, 3}}, T("7A")));
    EXPECT_TRUE(msg->eventos.isEmpty());
    EXPECT_EQ(Celula("7A", 1, 1), QString());
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("7A", 1, 3), QStringLiteral("POR"));
    EXPECT_EQ(D("7A", "MAT")->GetColocadas(), 1);
    EXPECT_EQ(D("7A", "POR")->GetColocadas(), 1);
}

// The mirror case: here POR enters the hour MAT leaves. Moving the lessons one at a time in list
// order would pass this test but fail the downward one, and the reverse order would do the
// opposite, so the two tests belong together.
TEST_F(MoveTest, DuasAulasSobemUmaHoraSemPerguntas) {
    AbreStore();
    Peso(P::PesoTurmaAulasSobrepostas);
    Coloca("7A", "MAT", 1, 2);
    Coloca("7A", "POR", 1, 3);
    EXPECT_TRUE(tab->MoveAulaTurma(nullptr, {{1, 2}, {1, 3}}, {{1, 1}, {1, 2}}, T("7A")));
    EXPECT_TRUE(msg->eventos.isEmpty());
    EXPECT_EQ(Celula("7A", 1, 1), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("7A", 1, 2), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7A", 1, 3), QString());
}

// Hour 4 is not among the origins, so POR there is a real obstacle and the question must still be
// asked.
TEST_F(MoveTest, DestinoOcupadoQueNaoEOrigemMantemAsPerguntas) {
    AbreStore();
    Peso(P::PesoTurmaAulasSobrepostas);
    Coloca("7A", "MAT", 1, 1);
    Coloca("7A", "POR", 1, 4);
    msg->resposta = IDCANCEL;
    EXPECT_FALSE(tab->MoveAulaTurma(frame.Documento("7A"), {{1, 1}}, {{1, 4}}, T("7A")));
    EXPECT_EQ(msg->perguntas, QStringList{QStringLiteral("Apagar aula(s) já inserida(s) ?")});
    // The user refused the move, not the lesson: it stays where it was, and nothing is left to undo.
    EXPECT_EQ(Celula("7A", 1, 1), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("7A", 1, 4), QStringLiteral("POR"));
    EXPECT_EQ(D("7A", "MAT")->GetColocadas(), 1);
    EXPECT_TRUE(frame.registos.empty());
    EXPECT_FALSE(frame.Documento("7A")->modificado);
}

// A refusal at any question of the re-insertion leaves the timetables exactly as before the move:
// the lessons moved before it, and those the move deleted at a destination, are back, and nothing
// is left to undo. 7A holds MAT on (1,1) and (1,6), POR on (1,3) and (1,4); 7B POR on (2,2), all
// of POR taught by teacher 2.
class MoveRecusadoTest : public OperacoesFixture {
protected:
    // The base SetUp comes first, and 7B is added before the store is opened. The three weights
    // turn on the questions these tests refuse: class overlap, teacher overlap and the same
    // subject twice in a day.
    void SetUp() override {
        OperacoesFixture::SetUp();
        Turma7B();
        AbreStore();
        Peso(P::PesoTurmaAulasSobrepostas);
        Peso(P::PesoDocAulasSobrepostas);
        Peso(P::PesoDiscAulasMesmaDisc);
        Coloca("7A", "MAT", 1, 1, 1, "S1");
        Coloca("7A", "MAT", 1, 6);
        Coloca("7A", "POR", 1, 3, 1, "S2");
        Coloca("7A", "POR", 1, 4);
        Coloca("7B", "POR", 2, 2, 1, "S2");
    }
    // Turns the timetables into lines of text, so that one comparison covers everything and a
    // failure shows which line differs. With the lessons of SetUp the first line reads "7A 1/1:
    // MAT S1". The cells listed are those the refused moves start from or aim at, plus the other
    // lessons placed.
    QStringList Estado() const {
        QStringList estado;
        for (const auto& [turma, dia, hora] : std::vector<std::tuple<const char*, int, int>>{{"7A", 1, 1},
                                                                                             {"7A", 1, 3},
                                                                                             {"7A", 1, 4},
                                                                                             {"7A", 1, 6},
                                                                                             {"7A", 2, 1},
                                                                                             {"7A", 2, 2},
                                                                                             {"7B", 2, 2}})
            estado << QStringLiteral("%1 %2/%3: %4 %5")
                          .arg(QLatin1String(turma))
                          .arg(dia)
                          .arg(hora)
                          .arg(Celula(turma, dia, hora), SalaDaCelula(turma, dia, hora));
        // A class cell can look right while a teacher's or a room's own timetable was not
        // restored, so their occupied hours on both days are listed as well.
        for (int dia : {1, 2}) {
            for (int h : Ocupadas(P(1), dia))
                estado << QStringLiteral("P1 %1/%2").arg(dia).arg(h);
            for (int h : Ocupadas(P(2), dia))
                estado << QStringLiteral("P2 %1/%2").arg(dia).arg(h);
            for (int h : Ocupadas(S("S2"), dia))
                estado << QStringLiteral("S2 %1/%2").arg(dia).arg(h);
        }
        // The placed counts would reveal a lesson put back without being counted, or counted
        // twice.
        return estado << QString::number(D("7A", "MAT")->GetColocadas())
                      << QString::number(D("7A", "POR")->GetColocadas());
    }
    // The caller sets the answers in msg first, and they must lead to a refusal. Beyond the
    // unchanged state, no record may remain and the document must stay unmodified.
    void MoveRecusado(const std::vector<std::pair<int, int>>& origens,
                      const std::vector<std::pair<int, int>>& destinos) {
        const QStringList antes = Estado();
        EXPECT_FALSE(tab->MoveAulaTurma(frame.Documento("7A"), origens, destinos, T("7A")));
        EXPECT_EQ(Estado(), antes);
        EXPECT_TRUE(frame.registos.empty());
        EXPECT_FALSE(frame.Documento("7A")->modificado);
    }
};

// Teacher 2 already has 7B on (2,2), so POR of 7A cannot go there without an overlap. That
// conflict opens a dialog instead of a yes or no question, and choice 0 cancels it.
TEST_F(MoveRecusadoTest, SobreposicaoCanceladaDeixaAAulaNoSitio) {
    msg->escolha = 0;
    MoveRecusado({{1, 3}}, {{2, 2}});
    EXPECT_EQ(msg->dialogos.size(), 1u);
}

// The first pair, (1,1) to (2,1), meets no conflict; the second runs into 7B's lesson on (2,2).
// Refusing the second must also bring back the first.
TEST_F(MoveRecusadoTest, BlocoDeDuasCelulasVoltaTodo) {
    msg->escolha = 0;
    MoveRecusado({{1, 1}, {1, 3}}, {{2, 1}, {2, 2}});
}

TEST_F(MoveRecusadoTest, AulaApagadaNoDestinoVoltaDepoisDaRecusa) {
    // "Apagar aula(s) já inserida(s) ?" Yes, then "Já existe aulas da mesma disciplina neste dia" No.
    msg->respostas = {IDYES, IDNO};
    // POR on (1,4) is deleted after the first answer. The second question comes from MAT on (1,6),
    // the same subject on the same day, and its refusal must restore POR as well as MAT.
    MoveRecusado({{1, 1}}, {{1, 4}});
    ASSERT_EQ(msg->perguntas.size(), 2);
    EXPECT_TRUE(msg->perguntas[1].startsWith(QStringLiteral("Já existe aulas da mesma disciplina")));
}

// The counterpart of the refusals: choice 0 would cancel a dialog, but (2,1) is free and none
// opens, so the move stands and leaves one record to undo.
TEST_F(MoveRecusadoTest, UmaMudancaAceiteFicaNaPilhaParaAnular) {
    msg->escolha = 0;
    EXPECT_TRUE(tab->MoveAulaTurma(frame.Documento("7A"), {{1, 1}}, {{2, 1}}, T("7A")));
    EXPECT_EQ(Celula("7A", 2, 1), QStringLiteral("MAT"));
    EXPECT_EQ(frame.registos.size(), 1u);
    frame.Anula();
    EXPECT_EQ(Celula("7A", 1, 1), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("7A", 2, 1), QString());
}

// POR was placed last and is therefore the cell's first lesson, so it moves alone and MAT stays
// behind.
TEST_F(MoveTest, SoAPrimeiraAulaDaCelulaMuda) {
    AbreStore();
    Coloca("7A", "MAT", 1, 1);
    Coloca("7A", "POR", 1, 1);
    EXPECT_TRUE(tab->MoveAulaTurma(nullptr, {{1, 1}}, {{3, 2}}, T("7A")));
    EXPECT_EQ(Celula("7A", 1, 1), QStringLiteral("MAT"));
    EXPECT_EQ(Celula("7A", 3, 2), QStringLiteral("POR"));
    EXPECT_EQ(frame.Conta<CCmdInserirAulaTurma>(), 1);
}

// User 2 is on 7B, which shares the grouped lesson, so the lesson cannot leave its origin. The
// move must then insert nothing: a copy on (2,3) would raise the placed count of POR to 2.
TEST_F(MoveTest, AulaQueNaoSaiDaOrigemNaoECopiadaParaODestino) {
    Turma("7B");
    Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}});
    AbreStore();
    Coloca("7A", "POR", 1, 1);
    Coloca("7B", "POR", 1, 1);
    frame.utilizadores[QStringLiteral("7B")] = {2};
    EXPECT_FALSE(tab->MoveAulaTurma(nullptr, {{1, 1}}, {{2, 3}}, T("7A")));
    EXPECT_EQ(Celula("7A", 1, 1), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7A", 2, 3), QString());
    EXPECT_EQ(D("7A", "POR")->GetColocadas(), 1);
}

// The refusal comes from 7B although the move was asked for in 7A. Both classes must get their
// lesson back, and neither document may stay marked as modified or as having its group changed.
TEST_F(MoveTest, MudancaDeGrupoRecusadaDeixaOGrupoTodoNoSitio) {
    Turma("7B");
    Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}});
    AbreStore();
    Peso(P::PesoDiscAulasMesmaDisc);
    Coloca("7A", "POR", 1, 1);
    Coloca("7B", "POR", 1, 1);
    Coloca("7B", "POR", 2, 5);
    // The group goes ("Sim"), then 7B already has POR on day 2 ("Não").
    msg->respostas = {IDYES, IDNO};
    EXPECT_FALSE(tab->MoveAulaTurma(frame.Documento("7A"), {{1, 1}}, {{2, 2}}, T("7A")));
    ASSERT_EQ(msg->perguntas.size(), 2);
    for (const char* turma : {"7A", "7B"}) {
        EXPECT_EQ(Celula(turma, 1, 1), QStringLiteral("POR")) << turma;
        EXPECT_EQ(Celula(turma, 2, 2), QString()) << turma;
        EXPECT_FALSE(frame.Documento(turma)->modificado) << turma;
        EXPECT_FALSE(frame.Documento(turma)->grupoAlterado) << turma;
    }
    // The two are the group lesson on (1,1) and the separate one on (2,5) that caused the second
    // question.
    EXPECT_EQ(D("7B", "POR")->GetColocadas(), 2);
    // Both classes share the teacher's hour, so it is listed once.
    EXPECT_EQ(Ocupadas(P(2), 1), std::vector<int>{1});
    EXPECT_TRUE(frame.registos.empty());
}

// Only the cell of 7A is named in the move, yet the lesson of 7B follows to (2,3) and leaves its
// old cell empty, which keeps the group together.
TEST_F(MoveTest, AulaDeGrupoMudaComOGrupo) {
    Turma("7B");
    Grupo("G1", {{"7A", "POR"}, {"7B", "POR"}});
    AbreStore();
    Coloca("7A", "POR", 1, 1);
    Coloca("7B", "POR", 1, 1);
    EXPECT_TRUE(tab->MoveAulaTurma(nullptr, {{1, 1}}, {{2, 3}}, T("7A")));
    EXPECT_EQ(Celula("7A", 2, 3), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 2, 3), QStringLiteral("POR"));
    EXPECT_EQ(Celula("7B", 1, 1), QString());
}

} // namespace
