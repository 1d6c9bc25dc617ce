// The class window: inserting from the pane, dragging blocks, fixing, saving and the closing
// question, and the double click.
#include "ExecucaoRetida.h"
#include "TimetableFixture.h"
#include "optim/search/LogObserver.h"

#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/OptimizaExecucao.h"
#include "panes/ListDockPane.h"
#include "timetable/CmdFixarAulas.h"
#include "timetable/FieldHoraTurma.h"
#include "timetable/OvWndHorTurma.h"

#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

namespace {

// Clicks the pane's row as the user does.
void ClicaLinha(CListDockPane* pane, int linha) {
    QTreeWidget* lista = pane->GetList();
    const QRect r = lista->visualItemRect(lista->topLevelItem(linha));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
}

QString Tempos(CListDockPane* pane, int linha) {
    return pane->GetList()->topLevelItem(linha)->text(1);
}

TEST_F(TimetableTest, ASubjectFromThePaneIsPlacedOverTheReleasedCells) {
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    COrvoHoraFrame* hf = view->GetHoraFrame();
    ASSERT_NE(hf, nullptr);
    CListDockPane* pane = hf->GetPane();
    ASSERT_EQ(pane->GetRowText(0), QStringLiteral("MAT (T)"));
    EXPECT_EQ(Tempos(pane, 0), QStringLiteral("5"));

    ClicaLinha(pane, 0);
    EXPECT_TRUE(view->IsModoInserir());
    EXPECT_EQ(view->GetCursorModo(), COvWndHor::CursorInserir);
    Arrasta(view, Centro(1, 1), {Centro(1, 2)});
    EXPECT_EQ(Count(T("7A"), 2, 2), 1);
    EXPECT_EQ(Count(T("7A"), 2, 3), 1);
    EXPECT_EQ(Count(T("7A"), 2, 4), 0);
    EXPECT_EQ(Tempos(pane, 0), QStringLiteral("3"));
    EXPECT_EQ(pane->GetSelectedRow(), 0);
    EXPECT_EQ(pane->GetList()->currentItem(), pane->GetList()->topLevelItem(0));
    EXPECT_FALSE(view->IsModoInserir());
    EXPECT_EQ(view->GetNumSelecionadas(), 1);
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
    EXPECT_EQ(view->GetCelula(1, 1)->GetEstado(), TFieldHora::Aulas);
    EXPECT_TRUE(guiao->perguntas.isEmpty());
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    EXPECT_EQ(view->GetHorarioDoc()->GetViews().size(), 1u);
    view->SelectCell(1, 1);
    EXPECT_EQ(frame->GetPaneText(0), QStringLiteral("MAT"));
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("timetable_class_window"));

    // Nothing chosen in the pane: nothing placed, the mode ends, the selection is the current cell.
    pane->SetSelectedRow(-1);
    view->SelectCell(3, 0);
    view->ExtendSelection(3, 1);
    view->OnCommand(32778);
    EXPECT_FALSE(T("7A")->IsOcupada(4, 1));
    EXPECT_FALSE(view->IsModoInserir());
    EXPECT_EQ(view->GetNumSelecionadas(), 1);

    // "&Fixar Aula" over empty cells records nothing.
    view->SelectCell(4, 4);
    view->OnCommand(32922);
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    view->SelectCell(1, 1);
    view->OnCommand(32922);
    ASSERT_EQ(frame->GetCmdHorario().size(), 2u);
    EXPECT_NE(dynamic_cast<CCmdFixarAulas*>(frame->GetCmdHorario().back().get()), nullptr);
    EXPECT_TRUE(T("7A")->GetGrelha()->IsAulaFixa(2, 2));
    frame->OnCommand(ID_ANULAR);
    EXPECT_FALSE(T("7A")->GetGrelha()->IsAulaFixa(2, 2));
}

// A lesson of two hours is placed, and kept, as one block: "Fixar Aula" on its first hour fixes
// both hours in the window, both stored rows, and a run started from them leaves both where they
// are. Both hours selected switch it once.
TEST_F(TimetableTest, FixingALessonOfTwoHoursFixesItWhole) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 2, 3, 2, "S1");
    Coloca("7A", "POR", 2, 5, 1, "S2");
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    const auto pinos = [&] {
        QString p;
        for (int linha = 1; linha <= 4; ++linha)
            p += QString::number(static_cast<TFieldHoraTurma*>(view->GetCelula(1, linha))->GetMascaraFixa());
        return p;
    };
    view->SelectCell(1, 2);
    view->OnCommand(32922);
    EXPECT_EQ(pinos(), QStringLiteral("0110"));
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    frame->OnCommand(ID_ANULAR);
    EXPECT_EQ(pinos(), QStringLiteral("0000"));
    Seleciona(view, 1, 2, 3);
    view->OnCommand(32922);
    EXPECT_EQ(pinos(), QStringLiteral("0110"));
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    QCoreApplication::processEvents();
    SaveScreen(view, QStringLiteral("timetable_fixed_two_hours"));

    view->OnCommand(32794);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Disciplina='MAT' AND Fixa<>0"), 2);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Fixa=0"), 1);

    // A run from the stored lessons, from a random walk over the unfixed ones.
    LogObserver observador;
    CHCParam bloco = BlocoSubidaCurta();
    bloco.m_nTotalIteracoes = 50;
    COptimizaExecucao execucao(&observador);
    execucao.Init(Tab(), &bloco, COptimizaExecucao::EOrigem::AulasGravadas);
    execucao.SetSemente(7);
    ASSERT_TRUE(execucao.StartHillClimbing());
    execucao.WaitFim();
    const std::vector<Modulo*>& fixos = Tab()->GetSolucao()->GetModulosFixos();
    ASSERT_EQ(fixos.size(), 1u) << observador.Log().toStdString();
    EXPECT_EQ(QStringLiteral("%1 %2 %3")
                  .arg(fixos[0]->GetDia())
                  .arg(fixos[0]->GetHora())
                  .arg(fixos[0]->GetDuracao()),
              QStringLiteral("2 3 2"));
    for (int h : {3, 4})
        EXPECT_TRUE(T("7A")->GetGrelha()->IsAulaFixa(2, h)) << h;
}

TEST_F(TimetableTest, ABlockDraggedByItsBorderMovesAndADropInPlaceDoesNothing) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 2, "S1");
    Coloca("7A", "POR", 1, 3, 1, "S2");
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    view->SelectCell(0, 0);
    view->ExtendSelection(0, 1);
    view->ExtendSelection(0, 2);
    const QPoint borda(COvWndHor::XPrimeiroDia + 1, Centro(0, 1).y());
    ASSERT_TRUE(view->IsOnSelectionBorder(borda));

    Arrasta(view, borda, {borda});
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_FALSE(view->GetHorarioDoc()->IsModified());

    Arrasta(view, borda, {Centro(0, 3), Centro(0, 3)});
    EXPECT_FALSE(view->IsArrastando());
    EXPECT_EQ(Count(T("7A"), 1, 1), 0);
    for (int h = 2; h <= 4; ++h)
        EXPECT_EQ(Count(T("7A"), 1, h), 1) << h;
    EXPECT_EQ(T("7A")->GetNumAulas(), 3);
    EXPECT_TRUE(guiao->perguntas.isEmpty());
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
    EXPECT_EQ(view->GetCelula(0, 0)->GetEstado(), TFieldHora::Vazia);
    EXPECT_EQ(view->GetCelula(0, 3)->GetEstado(), TFieldHora::Aulas);
}

// A move by the border: the pane's counts and the toolbar's save button follow it, through the
// save as well; a move refused at a question leaves the window as it was.
TEST_F(TimetableTest, ThePaneAndTheSaveButtonFollowAMoveAndARefusedMoveChangesNothing) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1);
    Coloca("7A", "POR", 1, 5);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    CListDockPane* pane = view->GetHoraFrame()->GetPane();
    ASSERT_EQ(pane->GetRowText(0), QStringLiteral("MAT (T)"));
    ASSERT_EQ(Tempos(pane, 0), QStringLiteral("4"));
    ASSERT_EQ(Tempos(pane, 1), QStringLiteral("1"));
    const auto borda = [](int linha) { return QPoint(COvWndHor::XPrimeiroDia + 1, Centro(0, linha).y()); };

    view->SelectCell(0, 0);
    Arrasta(view, borda(0), {Centro(0, 2), Centro(0, 2)});
    ASSERT_EQ(Count(T("7A"), 1, 3), 1);
    EXPECT_EQ(Tempos(pane, 0), QStringLiteral("4"));
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
    EXPECT_TRUE(Activo(frame, 32794));
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(view->GetHorarioDoc()->IsModified());
    EXPECT_FALSE(Activo(frame, 32794));
    EXPECT_EQ(Tempos(pane, 0), QStringLiteral("4"));

    // Onto POR, the overlap question cancelled.
    Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoTurmaAulasSobrepostas,
                                   ParamOptimizacao::PesoObrigatorio);
    guiao->resposta = IDCANCEL;
    view->SelectCell(0, 2);
    Arrasta(view, borda(2), {Centro(0, 4), Centro(0, 4)});
    EXPECT_EQ(guiao->perguntas, QStringList{QStringLiteral("Apagar aula(s) já inserida(s) ?")});
    EXPECT_EQ(Count(T("7A"), 1, 3), 1);
    EXPECT_EQ(Count(T("7A"), 1, 5), 1);
    EXPECT_EQ(Tempos(pane, 0), QStringLiteral("4"));
    EXPECT_EQ(Tempos(pane, 1), QStringLiteral("1"));
    EXPECT_FALSE(view->GetHorarioDoc()->IsModified());
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_FALSE(Activo(frame, 32794));
    EXPECT_EQ(view->GetCelula(0, 2)->GetEstado(), TFieldHora::Aulas);
}

// A menu opened from the menu bar and closed with Esc leaves the bar in keyboard mode with the
// focus: the grid takes it back, so that the window's keys (Ctrl+Z) work again.
TEST_F(TimetableTest, AfterAMenuClosesTheGridHasTheKeysAgain) {
    ASSERT_NE(Arranca(), nullptr);
    frame->activateWindow();
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    view->GetHoraFrame()->GetPane()->SetSelectedRow(1);
    view->SelectCell(0, 0);
    view->OnCommand(32778);
    ASSERT_TRUE(T("7A")->IsOcupada(1, 1));
    view->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());

    QMenuBar* barra = frame->menuBar();
    QAction* edicao = nullptr;
    for (QAction* a : barra->actions())
        if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Edição"))
            edicao = a;
    ASSERT_NE(edicao, nullptr);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(edicao).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(edicao->menu()->isVisible());
    QTest::keyClick(edicao->menu(), Qt::Key_Escape);
    // The menu closes and the focus comes back to the grid (queued once the menu has gone).
    EXPECT_TRUE(EsperaQue([&] { return !edicao->menu()->isVisible() && view->hasFocus(); }));
    EXPECT_FALSE(edicao->menu()->isVisible());
    EXPECT_TRUE(view->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(T("7A")->IsOcupada(1, 1));
}

TEST_F(TimetableTest, SavingWritesAndEmptiesTheStackAndTheClosingQuestionRestoresOnNo) {
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    CHorarioDoc* doc = view->GetHorarioDoc();
    view->GetHoraFrame()->GetPane()->SetSelectedRow(1);
    view->SelectCell(0, 0);
    view->OnCommand(32778);
    ASSERT_TRUE(T("7A")->IsOcupada(1, 1));
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Dia=1 AND Hora=1"), 1);

    // A further lesson, then closing: Cancel keeps everything, No brings the saved grid back.
    view->SelectCell(2, 2);
    view->OnCommand(32778);
    ASSERT_TRUE(T("7A")->IsOcupada(3, 3));
    ASSERT_TRUE(doc->IsModified());
    guiao->resposta = IDCANCEL;
    COrvoChildFrame* janela = view->GetHoraFrame();
    EXPECT_FALSE(janela->close());
    ASSERT_EQ(guiao->perguntas, QStringList{QStringLiteral("Turma: 7A foi modificada.\nQuer gravar ?")});
    EXPECT_EQ(guiao->titulos.back(), QStringLiteral("Horário alterado"));
    EXPECT_EQ(guiao->botoes.back(), MB_YESNOCANCEL);
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);

    guiao->resposta = IDNO;
    EXPECT_TRUE(janela->close());
    QCoreApplication::processEvents();
    EXPECT_FALSE(T("7A")->IsOcupada(3, 3));
    EXPECT_TRUE(T("7A")->IsOcupada(1, 1));
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A'"), 1);

    // A class changed through a group whose edit nothing has written yet offers "Não" too (only a
    // part of it saved elsewhere leaves OK and Cancel); a teacher's question is masculine.
    CHorarioDoc* outra = AbreTurma("7A");
    outra->SetGrupoAlterado(true);
    outra->SetModifiedFlag(true);
    guiao->resposta = IDCANCEL;
    EXPECT_FALSE(outra->SaveModified());
    EXPECT_EQ(guiao->botoes.back(), MB_YESNOCANCEL);
    CHorarioDoc* docente = AbreDocente(1);
    docente->SetModifiedFlag(true);
    EXPECT_FALSE(docente->SaveModified());
    EXPECT_EQ(guiao->perguntas.back(), QStringLiteral("Docente: Ana Silva foi modificado.\nQuer gravar ?"));
}

TEST_F(TimetableTest, DoubleClickOpensTheTeachersOfEachLesson) {
    Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
          {"ING", "ING", 1, 0, "N"});
    Linha("AtribuicaoDisciplinas",
          "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
          {1, "7A", "ING", "Teo", 0, 1, 25, 1, 0});
    Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
          {1, "7A", "ING", "Teo", 0, 1, 1});
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 1, "S1");
    Coloca("7A", "POR", 1, 1, 1, "S2");
    Coloca("7A", "ING", 2, 1, 1);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetCelula(0, 0)->GetText().contains(QStringLiteral("MAT")));
    EXPECT_TRUE(view->GetCelula(0, 0)->GetText().contains(QStringLiteral("POR")));
    EXPECT_EQ(view->GetCelula(0, 0)->GetToolTip(), QStringLiteral("POR (T), S2\nMAT (T), S1"));
    EXPECT_EQ(view->GetCelula(1, 0)->GetCor(), GetPaletteExtraColor());
    EXPECT_TRUE(static_cast<TFieldHoraTurma*>(view->GetCelula(1, 0))->IsSemProfessor());

    Arrasta(view, Centro(1, 0), {});
    QTest::mouseDClick(view, Qt::LeftButton, {}, Centro(1, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->GetTemplate(2)->GetDocuments().empty());
    Arrasta(view, Centro(0, 0), {});
    QTest::mouseDClick(view, Qt::LeftButton, {}, Centro(0, 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(app->GetTemplate(2)->GetDocuments().size(), 2u);
    QStringList titulos;
    for (COrvoDoc* d : app->GetTemplate(2)->GetDocuments())
        titulos << d->GetTitle();
    titulos.sort();
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Docente: Ana Silva"), QStringLiteral("Docente: Bruno Costa")}));
}

// "Limpar Violações": the undo records go (they may no longer match), and the reminder to save
// comes also when nothing was removed.
TEST_F(TimetableTest, ClearingViolationsEmptiesTheUndoStackAndAlwaysReminds) {
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    ClicaLinha(view->GetHoraFrame()->GetPane(), 0);
    Arrasta(view, Centro(1, 1), {Centro(1, 2)});
    ASSERT_EQ(Count(T("7A"), 2, 2), 1);
    ASSERT_EQ(frame->GetCmdHorario().size(), 1u);
    frame->updateActions();
    EXPECT_TRUE(Activo(frame, 32966));
    EXPECT_TRUE(Activo(frame, 32965));
    const QString lembrete =
        QStringLiteral("As aulas que foram apagadas por este comando não se encontram gravadas.");

    // Every rule is off: nothing is removed.
    frame->OnCommand(32966);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    ASSERT_EQ(guiao->erros.size(), 1);
    EXPECT_TRUE(guiao->erros[0].startsWith(lembrete)) << guiao->erros[0].toStdString();
    EXPECT_EQ(Count(T("7A"), 2, 2), 1);

    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("limpar_violacoes"));

    // 32965 does nothing.
    frame->OnCommand(32965);
    EXPECT_EQ(guiao->erros.size(), 1);
}

// A lesson on an hour that the class may not have, under a hard weight: the clearing takes it out
// of the class's and the teacher's grids and windows, keeps the lessons that break nothing, and
// writes nothing until the term is saved.
TEST_F(TimetableTest, ClearingViolationsRemovesALessonOnAForbiddenHourFromEveryWindowAndSavesNothing) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "POR", 3, 3);
    Coloca("7A", "POR", 4, 1);
    frame->OnCommand(ID_EPOCA_GRAVAR);
    const char* naProibida =
        "SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Disciplina='POR' AND Dia=3 AND Hora=3";
    ASSERT_EQ(Numero(naProibida), 1);
    const int guardadas = Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A'");

    auto* turma = Janela<COvWndHorTurma>(AbreTurma("7A"));
    auto* docente = Janela(AbreDocente(2));
    ASSERT_NE(turma, nullptr);
    ASSERT_NE(docente, nullptr);
    ASSERT_EQ(turma->GetCelula(2, 2)->GetEstado(), TFieldHora::Aulas);
    ASSERT_EQ(docente->GetCelula(2, 2)->GetEstado(), TFieldHora::Aulas);
    CListDockPane* pane = turma->GetHoraFrame()->GetPane();
    ASSERT_EQ(pane->GetRowText(1), QStringLiteral("POR (T)"));
    ASSERT_EQ(Tempos(pane, 1), QStringLiteral("0"));
    // An edit to undo, elsewhere in the week.
    ClicaLinha(pane, 0);
    Arrasta(turma, Centro(0, 4), {});
    ASSERT_EQ(frame->GetCmdHorario().size(), 1u);

    T("7A")->SetProibicao(3, 3);
    Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoTurmaTemposProib, 10);
    frame->OnCommand(32966);

    EXPECT_EQ(Count(T("7A"), 3, 3), 0);
    EXPECT_EQ(Count(P(2), 3, 3), 0);
    EXPECT_EQ(Count(T("7A"), 4, 1), 1) << "a lesson that breaks nothing stays";
    EXPECT_EQ(Count(T("7A"), 1, 5), 1);
    EXPECT_NE(turma->GetCelula(2, 2)->GetEstado(), TFieldHora::Aulas);
    EXPECT_EQ(docente->GetCelula(2, 2)->GetEstado(), TFieldHora::Vazia);
    EXPECT_EQ(docente->GetCelula(3, 0)->GetEstado(), TFieldHora::Aulas);
    EXPECT_EQ(Tempos(pane, 1), QStringLiteral("1")) << "the lesson is to place again";
    // The undo records named placements that may be gone.
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    frame->updateActions();
    EXPECT_FALSE(Activo(frame, ID_ANULAR));
    ASSERT_EQ(guiao->erros.size(), 1);
    EXPECT_TRUE(guiao->erros[0].startsWith(QStringLiteral("As aulas que foram apagadas por este comando")));
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("limpar_violacoes_removida"));

    // Nothing was written; the term's save writes the clearing with the rest.
    EXPECT_EQ(Numero(naProibida), 1);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A'"), guardadas);
    frame->OnCommand(ID_EPOCA_GRAVAR);
    EXPECT_EQ(Numero(naProibida), 0);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Disciplina='POR'"), 1);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Dia=1 AND Hora=5"), 1);
}

} // namespace
