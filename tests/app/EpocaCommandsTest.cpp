/*
 * Drives the term commands of the main window end to end: open, consolidate, save, save as, copy,
 * configure and list users. A test seeds rows where it needs them, starts the program with Inicia,
 * arms a NoDialogo handler for the coming dialog and then sends the command with OnCommand.
 * Message boxes get the answer preset in recorder, which keeps questions and errors for the
 * checks. To see what was stored, tests open a new connection on path, usually after destroying
 * app, so that memory cannot stand in for the file. T1 is term number 1 and T2 is number 3.
 */
#include "AppFixture.h"
#include "TestViews.h"
#include "support/Dialogos.h"

#include "controls/FMEdit.h"
#include "framework/OrvoListFrame.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/TurmaHorario.h"
#include "reportsui/MFCListCtrlEx.h"
#include "store/TabHora.h"
#include "termsetup/DesigPropSheet.h"
#include "termsetup/DlgCopiaEp.h"
#include "termsetup/DlgEpoca.h"
#include "termsetup/DlgEpocaEx.h"
#include "termsetup/DlgGravaComoEp.h"
#include "termsetup/DlgUsers.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs f on the chooser the command opens, once it is on the screen.
QTreeWidgetItem* ItemDe(QTreeWidget* arvore, const QString& texto) {
    // Without MatchRecursive, findItems would look at the top-level items alone. The whole text
    // must match; of several matches the first is returned, and with none the result is nullptr.
    const QList<QTreeWidgetItem*> itens = arvore->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return itens.isEmpty() ? nullptr : itens.front();
}

TEST_F(AppTest, OpeningAnotherTermClosesTheWindowsAndStartsAfresh) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    auto* lista = new COrvoListFrame(frame);
    frame->OpenChildWindow(lista, new CListaTeste(frame, 32797), CMainFrame::ModoHorario,
                           QStringLiteral("Lista"), 32797);
    // The record notes its number in one of these when it is undone or deleted. So apagados equal
    // to {1} with desfeitos empty means it was thrown away without being played back.
    std::vector<int> desfeitos, apagados;
    frame->AddCmdHorario(new CRegistoTeste(1, &desfeitos, &apagados));

    // The handler is armed before the command is sent, because the dialog opens and has to be
    // answered while OnCommand is still running.
    NoDialogo<CDlgEpocaEx>([](CDlgEpocaEx* dlg) {
        QTreeWidgetItem* t2 = ItemDe(dlg->GetArvore(), QStringLiteral("T2"));
        ASSERT_NE(t2, nullptr);
        dlg->GetArvore()->setCurrentItem(t2);
        SaveScreen(dlg, QStringLiteral("dlg_epocaex"));
        dlg->accept();
    });
    frame->OnCommand(ID_EPOCA_ABRIR);
    EXPECT_EQ(frame->GetPaneText(0), QStringLiteral("Mudança de Época..."));
    EXPECT_EQ(frame->GetTabHora()->GetEpoca()->GetNumEpoca(), 3);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ORVO - %1 [T2]").arg(pastaDados));
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoNenhum);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_EQ(apagados, std::vector<int>{1});
    EXPECT_TRUE(desfeitos.empty());
    // Closing windows can leave events in the queue. They are delivered before the window list is
    // read, and the mode is checked again afterwards in case one of them changed it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(frame->IsOpenFlag(32797));
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoNenhum);
}

TEST_F(AppTest, OpeningWithNothingChosenOrCancelledChangesNothing) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    std::vector<int> desfeitos, apagados;
    frame->AddCmdHorario(new CRegistoTeste(1, &desfeitos, &apagados));
    // The open term, chosen as the chooser opens, deselected: nothing chosen.
    NoDialogo<CDlgEpocaEx>([](CDlgEpocaEx* dlg) {
        // clearSelection leaves the tree's current item where it is, so the dialog has to go by
        // the selection for this to count as nothing chosen.
        dlg->GetArvore()->clearSelection();
        dlg->accept();
    });
    frame->OnCommand(ID_EPOCA_ABRIR);
    NoDialogo<CDlgEpocaEx>([](CDlgEpocaEx* dlg) { dlg->reject(); });
    frame->OnCommand(ID_EPOCA_ABRIR);
    // The number would also be 1 if T1 had simply been opened again. The record that is still
    // there and the status text show that no change of term was even begun.
    EXPECT_EQ(frame->GetTabHora()->GetEpoca()->GetNumEpoca(), 1);
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    EXPECT_NE(frame->GetPaneText(0), QStringLiteral("Mudança de Época..."));
    // The record holds pointers to the two local vectors and writes to them when deleted, so it
    // has to go before they leave scope; the fixture destroys the program later than that.
    frame->ClearCmdHorario();
}

// A modified document makes the closing of its window ask, and the preset Cancel then has to stop
// the whole change of term, not just the closing of that window.
TEST_F(AppTest, AWindowThatWillNotCloseKeepsTheTerm) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    CDocTemplate* tmpl = app->GetTemplate(7);
    tmpl->SetFabricas([](CDocTemplate* t) { return new COrvoDoc(t); },
                      [frame](COrvoDoc*) { return new CListaTeste(frame, 0); });
    COrvoDoc* doc = tmpl->CreateNewDocument();
    doc->SetTitle(QStringLiteral("Mapa das turmas"));
    frame->OpenDocumentFrame(doc);
    // Only a modified document brings up the question; unmodified, the window would close silently
    // and T2 would open.
    doc->SetModifiedFlag(true);
    recorder->answer = IDCANCEL;
    NoDialogo<CDlgEpocaEx>([](CDlgEpocaEx* dlg) {
        dlg->GetArvore()->setCurrentItem(ItemDe(dlg->GetArvore(), QStringLiteral("T2")));
        dlg->accept();
    });
    frame->OnCommand(ID_EPOCA_ABRIR);
    EXPECT_EQ(recorder->questions.size(), 1);
    EXPECT_EQ(frame->GetTabHora()->GetEpoca()->GetNumEpoca(), 1);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
}

// Two runs over the same database: the first answers No and must leave every term unconsolidated,
// the second answers Yes.
TEST_F(AppTest, ConsolidationAsksAndNoChangesNothing) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    const auto escolhe = [](const QString& sigla) {
        // sigla is captured by value: the handler runs after escolhe has returned, when the string
        // passed to it may be gone.
        return [sigla](CDlgEpoca* dlg) {
            QTreeWidget* lista = dlg->GetLista();
            // Each row is set explicitly, selected or not, so a row the dialog had selected by
            // itself does not stay in the choice. For "T2" the T1 row gets false and the T2 row
            // true.
            for (int i = 0; i < lista->topLevelItemCount(); ++i)
                lista->topLevelItem(i)->setSelected(lista->topLevelItem(i)->text(0) == sigla);
            SaveScreen(dlg, QStringLiteral("dlg_epoca"));
            dlg->accept();
        };
    };
    const auto escolheT2 = escolhe(QStringLiteral("T2"));
    recorder->answer = IDNO;
    NoDialogo<CDlgEpoca>(escolheT2);
    frame->OnCommand(ID_EPOCA_CONSOLIDAR);
    EXPECT_EQ(
        recorder->questions,
        QStringList{QStringLiteral("Consolidação de todas as épocas anteriores a: T2.\nDeseja continuar ?")});
    EXPECT_EQ(recorder->captions, QStringList{QStringLiteral("Consolida Época")});
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONQUESTION});
    // The program is destroyed before the file is read, so the count covers whatever it might
    // still write on its way out.
    app.reset();
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Epocas WHERE Consolidada<>0").toInt(), 0);
    db.reset();

    // Yes, from T2: T1 is consolidated, in the database too.
    frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // T2 is opened directly through the timetable, with no dialog. It is then the open term and
    // must stay unconsolidated, while T1, picked in the list, gets the mark.
    frame->GetTabHora()->AbreEpoca(3);
    recorder->answer = IDYES;
    NoDialogo<CDlgEpoca>(escolhe(QStringLiteral("T1")));
    frame->OnCommand(ID_EPOCA_CONSOLIDAR);
    EXPECT_TRUE(frame->GetTabHora()->GetEpoca(1)->IsConsolidada());
    EXPECT_FALSE(frame->GetTabHora()->GetEpoca(3)->IsConsolidada());
    app.reset();
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    EXPECT_EQ(Scalar("SELECT Consolidada FROM Epocas WHERE NumEpoca=1").toInt(), 1);
}

TEST_F(AppTest, GravarWritesTheSolutionIntoTheOpenTerm) {
    // The lessons are stored before Inicia so that the program loads them with the term. Deleting
    // the rows later leaves its copy in memory untouched.
    for (int hora : {1, 2})
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "7A", "MAT", "Teo", 0, 1, hora, "S1", 0});
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // The stored lessons go behind the program's back, another program's work: "&Gravar" writes
    // the cells this program changed (a forbidden hour) and not those it only marked, which stay
    // as the other program left them.
    {
        CADODatabase outra;
        outra.Open(path);
        outra.Execute(QStringLiteral("DELETE FROM Aulas"));
    }
    TurmaHorario* turma = frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A"));
    GrelhaSemanal* grelha = turma->GetGrelha();
    // Hours 1 and 2 of day 1 are marked as changed, and the grid as a whole too, though their
    // lessons are the same as when loaded. Writing by mark alone would put both deleted rows back.
    for (int hora : {1, 2})
        grelha->GetDia(1).SetAlterado(hora);
    grelha->SetAlterado();
    turma->SetProibicao(2, 2);
    frame->OnCommand(ID_EPOCA_GRAVAR);
    EXPECT_TRUE(recorder->errors.isEmpty());
    EXPECT_TRUE(recorder->questions.isEmpty());
    app.reset();
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    // Zero shows that the marked cells were not written back; the forbidden hour, day 2 hour 2, is
    // the one real change and must be stored.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=1 AND Turma='7A' AND Dia=1").toInt(), 0);
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM ProibicaoTurmas WHERE NumEpoca=1 AND Turma='7A' AND Dia=2 AND Hora=2 "
               "AND TipoHora=0")
            .toInt(),
        1);
}

TEST_F(AppTest, SaveAsClosesTheWindowsWithoutAskingAndTheNewTermTakesTheirUnsavedLessons) {
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {1, "7A", "MAT", "Teo", 0, 1, 1, "S1", 0});
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // The lesson is an edit not saved yet: the stored term no longer holds it.
    {
        CADODatabase outra;
        outra.Open(path);
        outra.Execute(QStringLiteral("DELETE FROM Aulas"));
    }
    GrelhaSemanal* grelha = frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A"))->GetGrelha();
    // The mark makes the lesson in memory count as an edit, although the program itself never
    // changed it.
    grelha->GetDia(1).SetAlterado(1);
    grelha->SetAlterado();
    CDocTemplate* tmpl = app->GetTemplate(7);
    tmpl->SetFabricas([](CDocTemplate* t) { return new COrvoDoc(t); },
                      [frame](COrvoDoc*) { return new CSolucaoTeste(frame, 0); });
    COrvoDoc* doc = tmpl->CreateNewDocument();
    doc->SetTitle(QStringLiteral("Mapa das turmas"));
    frame->OpenDocumentFrame(doc);
    doc->SetModifiedFlag(true);
    std::vector<int> desfeitos, apagados;
    frame->AddCmdHorario(new CRegistoTeste(1, &desfeitos, &apagados));
    // Cancel is the answer that would stop the command if anything were asked, so a stray question
    // would show in the window and term checks as well as in the recorder.
    recorder->answer = IDCANCEL;

    NoDialogo<TDlgGravaComoEp>([](TDlgGravaComoEp* dlg) {
        dlg->GetNome()->setEditText(QStringLiteral("T3"));
        dlg->GetData()->setText(QStringLiteral("07/09/2026"));
        SaveScreen(dlg, QStringLiteral("dlg_grava_como_app"));
        dlg->OnOK();
    });
    frame->OnCommand(ID_EPOCA_GRAVARCOMO);
    EXPECT_TRUE(recorder->questions.isEmpty());
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_TRUE(desfeitos.empty());
    const TEpoca* nova = frame->GetTabHora()->GetEpoca();
    // The two counts at the end compare the new term with term 1, which means something only if
    // the numbers differ; hence an ASSERT.
    ASSERT_NE(nova->GetNumEpoca(), 1);
    EXPECT_EQ(nova->GetSigla(), QStringLiteral("T3"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ORVO - %1 [T3]").arg(pastaDados));
    // The number is copied out now because nova points into the timetable, which is destroyed with
    // app.
    const int numero = nova->GetNumEpoca();
    app.reset();
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    // The stored term had no lessons left, so this one can only have come from memory. The zero
    // for term 1 shows that the edit was not saved into the old term on the way.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=?", {numero}).toInt(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=1").toInt(), 0);
}

// A refused save-as (an empty name; the name and date of a term that exists) leaves every window
// open with its edits marked: closing the program then asks, and "Sim" writes them.
TEST_F(AppTest, ARefusedSaveAsLeavesTheWindowsOpenAndModified) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TabHora* tab = frame->GetTabHora();
    COrvoDoc* doc = AbreTurmaModificada(frame, QStringLiteral("7A"));
    ASSERT_NE(doc, nullptr);
    const auto janelas = frame->GetMdiArea()->subWindowList().size();
    ASSERT_GT(janelas, 0);
    // The empty name is refused as a missing field, and T2 with this date as a term that exists.
    // Both passes must leave the same window count and term 1 open.
    for (const QString& nome : {QString(), QStringLiteral("T2")}) {
        GravaComo(frame, nome, QStringLiteral("13/04/2026"));
        EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), janelas) << nome.toStdString();
        EXPECT_TRUE(doc->IsModified()) << nome.toStdString();
        EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
    }
    // One error per refusal, in loop order, so errors[0] belongs to the empty name.
    ASSERT_EQ(recorder->errors.size(), 2);
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("Campo necessário está vazio.")))
        << recorder->errors[0].toStdString();
    EXPECT_TRUE(recorder->questions.isEmpty());

    recorder->answer = IDYES;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(recorder->questions.size(), 1);
    app.reset();
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    // Day 2, hour 3 is where the edit made by AbreTurmaModificada lands. It reaches term 1 only
    // now, through the answer Yes at closing.
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=1 AND Turma='7A' AND Dia=2 AND Hora=3").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Epocas").toInt(), 3);
}

// A save-as whose write of the timetables fails (the disk full at the class's lesson) leaves the
// database file byte for byte as it was, the term list as it was and every window open and
// modified; once the write can go through, the same name and date save.
TEST_F(AppTest, AFailedSaveAsLeavesNoTermBehind) {
    // Existing terms go up to 3, so the trigger hits only a new one: a lesson of term 4 on day 2
    // is refused, the same lesson in term 1 is not. RAISE(ABORT) undoes just the failing
    // statement, so what save-as wrote earlier has to be undone by the program.
    Exec("CREATE TRIGGER Recusa BEFORE INSERT ON Aulas WHEN NEW.NumEpoca > 3 AND NEW.Dia = 2 "
         "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    db.reset();
    const auto conteudo = [this] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Taken after the trigger was created and its connection closed, so that the later comparison
    // covers only what the program does.
    const QByteArray antes = conteudo();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TabHora* tab = frame->GetTabHora();
    COrvoDoc* doc = AbreTurmaModificada(frame, QStringLiteral("7A"));
    ASSERT_NE(doc, nullptr);
    const auto janelas = frame->GetMdiArea()->subWindowList().size();
    const auto epocas = tab->GetEpocas().size();
    // frame is captured by reference: the second call comes after the program was started again
    // and must use the new frame, not the destroyed one.
    const auto grava = [&frame] { GravaComo(frame, QStringLiteral("T3"), QStringLiteral("07/09/2026")); };
    grava();
    EXPECT_EQ(recorder->errors.filter(QStringLiteral("disco cheio")).size(), 1)
        << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tab->GetEpocas().size(), epocas);
    EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
    // 4 is the number the new term would have taken.
    EXPECT_EQ(tab->GetEpoca(4), nullptr);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), janelas);
    EXPECT_TRUE(doc->IsModified());
    // Read while the program is still running, to see that no fourth term was stored before
    // closing had a chance to tidy up.
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Epocas").toInt(), 3);
    db.reset();
    // Nothing was written: closing without saving leaves the file as it was.
    recorder->answer = IDNO;
    EXPECT_TRUE(frame->close());
    app.reset();
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // database files.
    EXPECT_TRUE(conteudo() == antes) << "the database file changed";

    // The same name and date, once the write can go through.
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    Exec("DROP TRIGGER Recusa");
    db.reset();
    frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // The first edit was dropped by the answer No, so the lesson has to be edited again in the new
    // run.
    ASSERT_NE(AbreTurmaModificada(frame, QStringLiteral("7A")), nullptr);
    // The recorder outlives the program and still holds the "disco cheio" error of the first
    // attempt.
    recorder->errors.clear();
    grava();
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(frame->GetTabHora()->GetEpoca()->GetSigla(), QStringLiteral("T3"));
    const int nova = frame->GetTabHora()->GetEpoca()->GetNumEpoca();
    app.reset();
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Epocas").toInt(), 4);
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=? AND Turma='7A' AND Dia=2 AND Hora=3", {nova})
            .toInt(),
        1);
}

// Copies T1 into T2, an existing term, so the rows are counted under number 3 and no new term is
// involved.
TEST_F(AppTest, CopyRunsTheTermCopyOnTheChosenTerms) {
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {1, "7A", "MAT", "Teo", 0, 1, 1, "S1", 0});
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    recorder->answer = IDYES;
    NoDialogo<TDlgCopiaEp>([](TDlgCopiaEp* dlg) {
        dlg->GetDe()->setCurrentIndex(dlg->GetDe()->findText(QStringLiteral("T1")));
        dlg->GetPara()->setCurrentIndex(dlg->GetPara()->findText(QStringLiteral("T2")));
        dlg->OnOK();
    });
    frame->OnCommand(ID_EPOCA_COPIAR);
    EXPECT_EQ(recorder->questions.size(), 1);
    app.reset();
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=3").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM AtribuicaoDisciplinas WHERE NumEpoca=3").toInt(), 2);
}

TEST_F(AppTest, ConfigureOpensTheSheetAndUsersTheConnectedUsers) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // The values are copied out inside the handlers, since the dialogs are not to be touched once
    // the commands have returned.
    QString titulo;
    int paginas = 0;
    NoDialogo<CDesigPropSheet>([&](CDesigPropSheet* folha) {
        titulo = folha->windowTitle();
        paginas = folha->GetTabs()->count();
        folha->reject();
    });
    frame->OnCommand(ID_EPOCA_CONFIGURAR);
    EXPECT_EQ(titulo, QStringLiteral("Configurar ..."));
    EXPECT_EQ(paginas, 10);
    // Starts at -1 because 0 is the expected count: if the handler never ran, the check would fail
    // instead of passing by chance.
    int linhas = -1;
    NoDialogo<CDlgUsers>([&](CDlgUsers* dlg) {
        linhas = dlg->GetLista()->GetItemCount();
        dlg->accept();
    });
    frame->OnCommand(ID_UTILIZADORES);
    EXPECT_EQ(linhas, 0);
}

} // namespace
