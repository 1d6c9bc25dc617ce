// The report commands of the main window: each list opens once, in timetable mode, and its
// command comes back when it closes; the lists that ask first; the statistics sheet; the merge
// of another term and its data-problem list.
#include "AppFixture.h"
#include "support/Dialogos.h"

#include "controls/MultiTree.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "pickers/DlgDocenteMultTree.h"
#include "reportsui/DlgEscHoraExtra.h"
#include "reportsui/DlgEstatistSh.h"
#include "reportsui/DlgSalasVazias.h"
#include "reportsui/ListaViewBugs.h"
#include "reportsui/MFCListCtrlEx.h"
#include "reportsui/OrvoListaView.h"
#include "store/TabHora.h"
#include "termsetup/DlgEpoca.h"

#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace {

// Reports are looked up by the caption of their window, so finding a list also checks the text
// that its command built from the choices made in a dialog.
class RelatoriosTest : public AppTest {
protected:
    // Compares the whole caption and returns the first window that has it, or nullptr when none
    // does. A caption with one wrong hour or name therefore shows up as a missing window.
    static QMdiSubWindow* Janela(CMainFrame* frame, const QString& titulo) {
        for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList())
            if (w->windowTitle() == titulo)
                return w;
        return nullptr;
    }
    // A nullptr covers two cases, no window with that title and a window that holds no
    // COrvoListaView, so one check on the result is enough for both.
    static COrvoListaView* Lista(CMainFrame* frame, const QString& titulo) {
        QMdiSubWindow* w = Janela(frame, titulo);
        return w ? w->findChild<COrvoListaView*>() : nullptr;
    }
};

// The lists stay open while the loop goes on, so each further command is tried with the earlier
// reports on screen. Opening once is checked through the state of the command: active before it
// runs, inactive while its window exists. No second run is attempted.
TEST_F(RelatoriosTest, EachReportOpensOnceInTimetableModeAndComesBackWhenClosed) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // Each row pairs a command with the exact caption of its window. 33023 must stay in the table,
    // because the checks after the loop need its window open.
    const std::pair<int, const char*> relatorios[] = {
        {32797, "Aulas por Atribuir"},         {32963, "Aulas sem Sala"},
        {32772, "Disciplinas sem Professor"},  {32798, "Horários Incompletos"},
        {32780, "Lista de Créditos"},          {32964, "Restrições Violadas"},
        {33023, "Aulas Sobrepostas por Turma"}};
    for (const auto& [id, titulo] : relatorios) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Activo(frame, id));
        frame->OnCommand(id);
        QCoreApplication::processEvents();
        COrvoListaView* view = Lista(frame, QString::fromUtf8(titulo));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
        EXPECT_FALSE(Activo(frame, id));
        Janela(frame, QString::fromUtf8(titulo))->resize(700, 300);
        SaveScreen(Janela(frame, QString::fromUtf8(titulo)), QStringLiteral("relatorio_%1").arg(id));
    }
    // The overlaps and the empty rooms share one flag.
    EXPECT_FALSE(Activo(frame, 32969));
    // Only 33023 was run, yet closing its window must bring back 32969 as well.
    Janela(frame, QStringLiteral("Aulas Sobrepostas por Turma"))->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Activo(frame, 32969));
    EXPECT_TRUE(Activo(frame, 33023));

    // A double-clicked class line opens the class's timetable.
    COrvoListaView* porAtribuir = Lista(frame, QStringLiteral("Aulas por Atribuir"));
    // Row 0 is read and double-clicked below, so an empty list has to stop the test here.
    ASSERT_GT(porAtribuir->GetListCtrl()->GetItemCount(), 0);
    EXPECT_EQ(porAtribuir->GetListCtrl()->GetCellText(0, 1), QStringLiteral("7A"));
    // Counted just before the double click, so the check holds however many reports the loop left
    // open.
    const int antes = static_cast<int>(frame->GetMdiArea()->subWindowList().size());
    // The signal is emitted directly, which runs the connected slot without needing a mouse
    // position on the row.
    emit porAtribuir->GetListCtrl()->itemDoubleClicked(porAtribuir->GetListCtrl()->topLevelItem(0), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), antes + 1);

    // The overlaps window is already closed at this point; the other six go together, and all
    // seven commands must be active again.
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    for (const auto& [id, titulo] : relatorios)
        EXPECT_TRUE(Activo(frame, id)) << id;
}

TEST_F(RelatoriosTest, EmptyRoomsAndDutiesAskFirstAndNameTheirWindows) {
    // The row goes in before the main window starts. Its name is what the duties report must show
    // at the end of its caption once row 0 is chosen.
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Clube"});
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    NoDialogo<CDlgSalasVazias>([](CDlgSalasVazias* dlg) {
        // The hours are given backwards on purpose: index 4 is H5 and index 2 is H3, counting from
        // zero. The caption expected below reads "de H3 até H5", so the command has to put them in
        // order. The day is left as the dialog proposes it, D1.
        dlg->GetPrimeira()->setCurrentIndex(4);
        dlg->GetUltima()->setCurrentIndex(2);
        dlg->OnOK();
    });
    frame->OnCommand(32969);
    COrvoListaView* salas = Lista(frame, QStringLiteral("Salas Vazias em D1 de H3 até H5"));
    ASSERT_NE(salas, nullptr);
    EXPECT_EQ(salas->GetListCtrl()->GetItemCount(), 2);
    SaveScreen(salas, QStringLiteral("relatorio_32969"));
    // The shared flag seen from the other side: 33023 was not run in this test, but the open list
    // of empty rooms holds it back.
    EXPECT_FALSE(Activo(frame, 33023));

    NoDialogo<CDlgEscHoraExtra>([](CDlgEscHoraExtra* dlg) {
        dlg->GetLista()->setCurrentRow(0);
        dlg->OnOK();
    });
    frame->OnCommand(33020);
    COrvoListaView* cargos = Lista(frame, QStringLiteral("Lista de Docentes com: Clube"));
    ASSERT_NE(cargos, nullptr);
    SaveScreen(cargos, QStringLiteral("relatorio_33020"));
    EXPECT_FALSE(Activo(frame, 33020));

    // The assigned teachers of every teacher offered.
    NoDialogo<CDlgDocenteMultTree>([](CDlgDocenteMultTree* dlg) {
        // Selecting from the first visible item to the last takes in everything the tree offers.
        // front() and back() need at least one item.
        const QList<QModelIndex> itens = dlg->GetTree()->Visiveis();
        dlg->GetTree()->SelectRange(itens.front(), itens.back(), true);
        dlg->OnOK();
    });
    frame->OnCommand(32948);
    COrvoListaView* atribuidos = Lista(frame, QStringLiteral("Lista Docentes Atribuidos"));
    ASSERT_NE(atribuidos, nullptr);
    EXPECT_GT(atribuidos->GetListCtrl()->GetItemCount(), 0);
    SaveScreen(atribuidos, QStringLiteral("relatorio_32948"));
    EXPECT_FALSE(Activo(frame, 32948));
}

TEST_F(RelatoriosTest, StatisticsShowTheSheetAndLeaveTheTimetableAsItIs) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Activo(frame, ID_EPOCA_ESTATISTICAS));
    // The expectations inside the handler count only if the dialog appears. Without this flag the
    // test would pass when the command showed nothing.
    bool mostrada = false;
    NoDialogo<CDlgEstatistSh>([&mostrada](CDlgEstatistSh* folha) {
        mostrada = true;
        EXPECT_EQ(folha->GetValor(0, 175), QStringLiteral("1"));
        SaveScreen(folha, QStringLiteral("estatisticas_comando"));
        folha->accept();
    });
    frame->OnCommand(ID_EPOCA_ESTATISTICAS);
    EXPECT_TRUE(mostrada);
}

TEST_F(RelatoriosTest, MergeRefusesTheOpenTermAndListsTheProblemsOfAMerge) {
    // T2 names its extra hour otherwise: the merge lists it.
    Exec("UPDATE Epocas SET IndiceTabNomeHorasExtra=3 WHERE NumEpoca=3");
    // Both rows use number 1, in terms 1 (T1, the open one) and 3 (T2), with different names. That
    // clash gives the line "Anterior: Apoio; Nova: Clube" checked at the end.
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 1, "Apoio"});
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {3, 1, "Clube"});
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // Builds a dialog handler for the given term. The inner lambda copies sigla, because the
    // handler runs during the later OnCommand, when the temporary string passed here is already
    // gone.
    const auto escolhe = [](const QString& sigla) {
        return [sigla](CDlgEpoca* dlg) {
            // The exact match must give one item before front() is used. A failed ASSERT here
            // leaves only the lambda, not the whole test.
            const QList<QTreeWidgetItem*> itens = dlg->GetLista()->findItems(sigla, Qt::MatchExactly);
            ASSERT_EQ(itens.size(), 1);
            itens.front()->setSelected(true);
            dlg->accept();
        };
    };
    NoDialogo<CDlgEpoca>(escolhe(QStringLiteral("T1")));
    frame->OnCommand(ID_EPOCA_JUNTAR);
    // The refusal has to come before the confirmation, so one error is recorded and no question.
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Impossivel juntar. Época corrente.")});
    EXPECT_TRUE(recorder->questions.isEmpty());

    recorder->answer = IDYES;
    NoDialogo<CDlgEpoca>(escolhe(QStringLiteral("T2")));
    frame->OnCommand(ID_EPOCA_JUNTAR);
    // The count also includes the refused attempt, which asked nothing, so the single question
    // belongs to this merge.
    ASSERT_EQ(recorder->questions.size(), 1);
    QMdiSubWindow* janela = Janela(frame, QStringLiteral("Erros encontrados na junção da época: T2"));
    ASSERT_NE(janela, nullptr);
    auto* view = janela->findChild<CListaViewBugs*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetListCtrl()->GetCellText(0, 1), QStringLiteral("Anterior: Apoio; Nova: Clube"));
    // The name for the export is a text of its own and differs from the window's caption, so both
    // are checked.
    EXPECT_EQ(view->GetTabela().nomeExportacao, QStringLiteral("Erros na junção da época T2"));
    janela->resize(600, 200);
    SaveScreen(janela, QStringLiteral("juntar_erros"));
}

// The merge asks first: "Não" leaves every window open with its edits; on "Sim" the windows close,
// each changed one asking whether to save, before the merge.
TEST_F(RelatoriosTest, MergeAsksBeforeItClosesTheWindows) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TabHora* tab = frame->GetTabHora();
    // Kept only to compare the address later: the same object after "Não" means the term was not
    // loaded again.
    TurmaHorario* turma = tab->GetTurmaHorario(QStringLiteral("7A"));
    COrvoDoc* doc = AbreTurmaModificada(frame, QStringLiteral("7A"));
    ASSERT_NE(doc, nullptr);
    const auto escolheT2 = [](CDlgEpoca* dlg) {
        const QList<QTreeWidgetItem*> itens =
            dlg->GetLista()->findItems(QStringLiteral("T2"), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        itens.front()->setSelected(true);
        dlg->accept();
    };
    const QString pergunta = QStringLiteral(
        "Vai alterar a base de dados.\n\nSe responder afirmativamente não há possibilidade de desfazer esta "
        "operação.\nDeseja prosseguir ?");

    recorder->answer = IDNO;
    NoDialogo<CDlgEpoca>(escolheT2);
    frame->OnCommand(ID_EPOCA_JUNTAR);
    QCoreApplication::processEvents();
    // One question in the list means the refusal stopped the command before it reached the
    // question about saving 7A.
    EXPECT_EQ(recorder->questions, QStringList{pergunta});
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(tab->GetTurmaHorario(QStringLiteral("7A")), turma);

    // The same answer serves the merge question and the save question that follows it.
    recorder->answer = IDYES;
    NoDialogo<CDlgEpoca>(escolheT2);
    frame->OnCommand(ID_EPOCA_JUNTAR);
    QCoreApplication::processEvents();
    // The recorder keeps the questions of both rounds: index 0 is the refused merge, 1 the
    // accepted one and 2 the save of 7A. Their order shows that the merge is confirmed before a
    // window closes.
    ASSERT_EQ(recorder->questions.size(), 3);
    EXPECT_EQ(recorder->questions[1], pergunta);
    EXPECT_EQ(recorder->questions[2], QStringLiteral("Turma: 7A foi modificada.\nQuer gravar ?"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    // A new connection replaces the fixture's, so the count below comes from the database at path
    // and not from objects in memory.
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    // After the save and the merge, term 1 must hold exactly one lesson row for 7A on day 2 at
    // hour 3.
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=1 AND Turma='7A' AND Dia=2 AND Hora=3").toInt(), 1);
}

} // namespace
