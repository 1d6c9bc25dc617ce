/*
 * Sends the optimisation commands of the main frame against a small demo school and follows each
 * one from the opening of its window to the keep-or-drop question at its close. The database is
 * rebuilt before each test, so a run starts with no lesson placed. Runs go on beside the test's
 * own thread and their log reaches the window later, so the tests wait for a condition before they
 * read text or results. A modal dialog is answered by a callback that has to be registered before
 * the command that opens it, and a message box by the answer set on the recorder beforehand.
 */
#include "AppFixture.h"
#include "TestViews.h"
#include "support/Dialogos.h"

#include "DemoSchool.h"
#include "app/MainFrameOptimiza.h"
#include "controls/FMEdit.h"
#include "controls/MultiTree.h"
#include "controls/SpinAnexo.h"
#include "framework/UiMessageHandler.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ParamOptimizacao.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/OptimizaExecucao.h"
#include "optim/search/OptimizaUtil.h"
#include "optimui/DlgDistancias.h"
#include "optimui/DlgHCParam.h"
#include "optimui/DlgParagem.h"
#include "optimui/DlgSAParam.h"
#include "optimui/DlgSerieOptimiza.h"
#include "optimui/OpcaoSheet.h"
#include "optimui/OptimizaDoc.h"
#include "optimui/OptimizaView.h"
#include "optimui/ParOptimiSheet.h"
#include "pickers/DlgTurmaMultTree.h"
#include "store/TabHora.h"
#include "termsetup/DlgEpoca.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

#include <functional>
#include <thread>

namespace {

// Used both to send the interruption and to read whether its action is enabled, which the tests
// take as the sign that a run is going on.
constexpr int kInterromper = 32943;

// Searches depth first and compares a row before its children, so the first match from the top
// wins. The text must match whole and in case. The item passed in is not compared itself, and an
// invalid index means that nothing was found.
QModelIndex Procura(QStandardItem* pai, const QString& texto) {
    for (int r = 0; r < pai->rowCount(); ++r) {
        QStandardItem* filho = pai->child(r);
        if (filho->text() == texto)
            return filho->index();
        // An invalid result from one branch only ends that branch; the loop goes on with the next
        // sibling.
        if (const QModelIndex i = Procura(filho, texto); i.isValid())
            return i;
    }
    return {};
}

// Counts in the solution held in memory, not in the database, so a test that wants to know what
// was stored has to reload the lessons first.
int Colocados(TabHora* tab) {
    int n = 0;
    for (const Modulo* m : tab->GetSolucao()->GetModulos())
        n += m->IsColocado() ? 1 : 0;
    return n;
}

// The small demo school, its lessons not placed, as the database of the data folder.
class OptimizaTest : public AppTest {
protected:
    // The base class comes first because it prepares the database this replaces. The fixture's
    // handle is let go before the file is removed, as Windows may refuse to remove an open file.
    void SetUp() override {
        AppTest::SetUp();
        db.reset();
        QFile::remove(path);
        QString erro;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // school that was only half created.
        ASSERT_TRUE(CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(path, false, &erro))
            << erro.toStdString();
        // The class picker hook outlives a single fixture. It is cleared here and again in
        // TearDown, so that a replacement set by one test does not hide the real dialog from
        // another.
        MainFrameOptimiza::SetSeletorTurma(nullptr);
    }
    void TearDown() override {
        MainFrameOptimiza::SetSeletorTurma(nullptr);
        AppTest::TearDown();
    }

    // Takes the last document of the template as the newest. Null means that no optimisation
    // window is open, which the tests also use to prove that a command started nothing.
    COptimizaDoc* Janela(CMainFrame* frame) const {
        const auto& docs = frame->GetTemplate(5)->GetDocuments();
        return docs.empty() ? nullptr : qobject_cast<COptimizaDoc*>(docs.back());
    }
    // Accepts a null document and passes null on, so Moldura can be built on it without a check of
    // its own.
    static COptimizaView* Vista(COptimizaDoc* doc) {
        return doc && !doc->GetViews().empty() ? qobject_cast<COptimizaView*>(doc->GetViews().front())
                                               : nullptr;
    }
    // The MDI window is the parent widget of the view. Closing it, rather than the document, takes
    // the same path as a user and raises the save question.
    static QMdiSubWindow* Moldura(COptimizaDoc* doc) {
        COptimizaView* v = Vista(doc);
        return v ? qobject_cast<QMdiSubWindow*>(v->parentWidget()) : nullptr;
    }
    // A hill climbing that runs until it is stopped.
    void SubidaLonga(CMainFrame* frame) {
        // The callback is registered before the command is sent, because the command does not
        // return while its modal dialog is open.
        NoDialogo<CDlgHCParam>([](CDlgHCParam* dlg) {
            Controlo<FMEdit>(dlg, 1005)->setText(QStringLiteral("100000000"));
            Controlo<FMEdit>(dlg, 1002)->setText(QStringLiteral("1"));
            // Rows count from zero, so this is the sixth entry of the list. QListWidget returns
            // null past its end, so a shorter list would break this line.
            Controlo<QListWidget>(dlg, 1043)->item(5)->setSelected(true);
            dlg->accept();
        });
        frame->OnCommand(ID_HILL_CLIMBING);
    }
};

// Follows one initial placement through its whole life: the state of the frame while the window is
// open, the layout of the log, the save question answered first with Cancel and then with Yes, and
// the stored result read back.
TEST_F(OptimizaTest, ColocacaoInicialMostraORegistoEAPerguntaDeGravar) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->SetOperationMode(CMainFrame::ModoHorario);
    // Taken before the command, so that the later comparison shows the optimisation window is not
    // counted among the frame's children.
    const int filhos = frame->GetChildCount();
    frame->OnCommand(ID_COLOCACAO_INICIAL);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Moldura(doc)->windowTitle(), QStringLiteral("Otimização"));
    EXPECT_TRUE(frame->IsOptimizando());
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    EXPECT_EQ(frame->GetChildCount(), filhos);
    EXPECT_EQ(frame->GetMenuBarId(), 128);
    // While the window holds a result, the commands that would start another run or work on a term
    // are disabled; leaving the application stays possible.
    for (int id :
         {ID_COLOCACAO_INICIAL, ID_COLOCACAO_INCREMENTAL, ID_OTIMIZACAO_ITERATIVA, ID_EPOCA_ABRIR,
          ID_EPOCA_GRAVAR, ID_EPOCA_GRAVARCOMO, ID_EPOCA_COPIAR, ID_EPOCA_CONFIGURAR, ID_EPOCA_ESTATISTICAS})
        EXPECT_FALSE(Activo(frame, id)) << id;
    EXPECT_TRUE(Activo(frame, ID_APP_EXIT));
    ASSERT_TRUE(EsperaFimExecucao(doc));
    // The end reaches the window, queued: "Inter&romper" goes off.
    EXPECT_TRUE(EsperaQue([frame] { return !Activo(frame, kInterromper); }));
    COptimizaView* view = Vista(doc);
    // The text is copied once after the end of the run, so all the checks below read the same log.
    const QString log = view->GetTexto();
    const QStringList linhas = log.split(QLatin1Char('\n'));
    // Fatal, because the next lines index the list without a check of their own.
    ASSERT_GE(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QStringLiteral("-------------------- Colocação Inicial --------------------"));
    EXPECT_EQ(linhas[1], QStringLiteral("Valores Criticos (tempos das aulas > 90% tempos livres)"));
    EXPECT_EQ(linhas[2], QString(16, QLatin1Char('-')));
    EXPECT_FALSE(log.contains(QLatin1Char('\r')));
    // indexOf gives -1 for a missing text, so the two comparisons below prove that both headings
    // exist as well as their order.
    const qsizetype fase1 = log.indexOf(QStringLiteral("1ª Fase")),
                    fase2 = log.indexOf(QStringLiteral("2ª Fase"));
    EXPECT_GT(fase1, 0);
    EXPECT_GT(fase2, fase1);
    const qsizetype fim = log.lastIndexOf(QStringLiteral("Fim da Colocação"));
    EXPECT_GT(fim, fase2);
    // The tail runs from the last end heading to the end of the log. It must hold that heading and
    // one time line such as "Tempo decorrido: 00:00:07", with its line break; the final $ ties the
    // pattern to the end.
    const QString cauda = log.mid(fim);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Fim da Colocação\nTempo decorrido: \\d\\d:\\d\\d:\\d\\d\n$"))
            .match(cauda)
            .hasMatch())
        << cauda.toStdString();
    EXPECT_TRUE(view->GetEdit()->isReadOnly());
    // QFontInfo describes the font really in use, not the one asked for, so this also fails when a
    // fixed pitch font was requested but replaced by another.
    EXPECT_TRUE(QFontInfo(view->GetEdit()->font()).fixedPitch());
    EXPECT_EQ(view->GetEdit()->font().pointSize(), 10);
    SaveScreen(frame, QStringLiteral("optimiza_colocacao_inicial"));
    FotoMenu(frame->Popup(QStringLiteral("&Otimização")), QStringLiteral("optimiza_menu"));

    // Kept for the comparison after saving and reloading. It must be above zero, or that
    // comparison would hold even if nothing had been written.
    const int colocados = Colocados(frame->GetTabHora());
    ASSERT_GT(colocados, 0);
    // Cancel keeps the window; Yes writes the solution into the term.
    const QString pergunta = QStringLiteral(
        "Os horários foram alterados pela colocação automática.\nDeseja gravar as alterações ?");
    // On Cancel close() returns false and the window stays, so the same result can be asked about
    // again below.
    recorder->answer = IDCANCEL;
    EXPECT_FALSE(Moldura(doc)->close());
    EXPECT_EQ(recorder->questions, QStringList{pergunta});
    // The question as the user sees it: the window's own box, answered Yes.
    {
        // Install returns the handler it replaces. That one has to be put back after the real box,
        // or later messages would open boxes that nobody answers instead of reaching the recorder.
        const std::shared_ptr<CMessageHandler> anterior =
            CMessageHandler::Install(std::make_shared<CUiMessageHandler>());
        QString texto;
        // Runs while close() is waiting in the box. The text is captured by reference, so it is
        // filled by the time close() returns.
        NoDialogo<QMessageBox>([&](QMessageBox* box) {
            texto = box->text();
            SaveScreen(box, QStringLiteral("optimiza_pergunta_gravar"));
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_TRUE(Moldura(doc)->close());
        CMessageHandler::Install(anterior);
        EXPECT_EQ(texto, pergunta);
    }
    EXPECT_FALSE(frame->IsOptimizando());
    EXPECT_EQ(frame->GetMenuBarId(), 128);
    // Events queued by the close are delivered before the lessons are reloaded.
    QCoreApplication::processEvents();
    // Reading the lessons again is what proves the save: the count in memory alone would be the
    // same whether or not Yes had written anything.
    frame->GetTabHora()->RecarregaAulas();
    EXPECT_EQ(Colocados(frame->GetTabHora()), colocados);
    EXPECT_TRUE(Activo(frame, ID_COLOCACAO_INICIAL));
}

// No drops the result: the solution holds the stored lessons again.
TEST_F(OptimizaTest, NaoDescartaOResultado) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->OnCommand(ID_COLOCACAO_INICIAL);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_TRUE(EsperaFimExecucao(doc));
    // Shows that the run did place lessons, so the zero after the close can only come from
    // dropping them.
    EXPECT_GT(Colocados(frame->GetTabHora()), 0);
    recorder->answer = IDNO;
    EXPECT_TRUE(Moldura(doc)->close());
    EXPECT_EQ(Colocados(frame->GetTabHora()), 0);
    EXPECT_FALSE(frame->IsOptimizando());
}

// Answers the interruption first with No, which leaves the run alone, and then with Yes, which
// must end it before the command returns. The result is then dropped and the commands come back.
TEST_F(OptimizaTest, InterromperUmaSubidaLonga) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    SubidaLonga(frame);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_NE(doc, nullptr);
    // Everything below needs a run still in progress, so the test stops here if it ended by
    // itself.
    ASSERT_TRUE(doc->IsRunning());
    // Refreshes the actions at once, so that the enabled states read next belong to the running
    // state and not to the one before it.
    frame->updateActions();
    EXPECT_TRUE(Activo(frame, kInterromper));
    // While it runs, no other run may start.
    for (int id : {ID_TABU_SEARCH, ID_NEW_SA, ID_HILL_CLIMBING})
        EXPECT_FALSE(Activo(frame, id)) << id;
    // The log's first lines on the screen.
    ASSERT_TRUE(EsperaQue([doc] { return !Vista(doc)->GetTexto().isEmpty(); }));
    SaveScreen(frame, QStringLiteral("optimiza_em_curso"));

    recorder->answer = IDNO;
    frame->OnCommand(kInterromper);
    EXPECT_EQ(recorder->questions, QStringList{QStringLiteral("Deseja interromper a otimização ?")});
    EXPECT_TRUE(doc->IsRunning());

    // Counts the turns of the event loop. If the second command blocked the thread while it waited
    // for the worker, no tick would arrive and the window would be frozen for the user.
    int disparos = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++disparos; });
    relogio.start(1);
    recorder->answer = IDYES;
    // Nothing has processed events since the timer was started, so this is 0 and a single tick
    // during the command is enough to pass.
    const int antes = disparos;
    frame->OnCommand(kInterromper);
    EXPECT_GT(disparos, antes);
    // Checked without a wait on purpose: the command may return only after the run is over.
    EXPECT_FALSE(doc->IsRunning());
    EXPECT_FALSE(Activo(frame, kInterromper));
    // The interrupted run's result is its window's until it is kept or dropped.
    for (int id : {ID_TABU_SEARCH, ID_NEW_SA, ID_HILL_CLIMBING})
        EXPECT_FALSE(Activo(frame, id)) << id;
    const QString log = Vista(doc)->GetTexto();
    EXPECT_TRUE(log.startsWith(QStringLiteral("-------------------- Hill Climbing --------------------\n")));
    // An interrupted run closes its log with this heading in place of the normal end heading,
    // which must not appear at all.
    const qsizetype interrupcao =
        log.lastIndexOf(QStringLiteral("Interrupção da otimização\nTempo decorrido: "));
    EXPECT_GT(interrupcao, 0);
    EXPECT_FALSE(log.contains(QStringLiteral("Fim da Colocação")));
    SaveScreen(frame, QStringLiteral("optimiza_interrompida"));

    // After Cancel the next close asks only the save question.
    recorder->questions.clear();
    recorder->answer = IDCANCEL;
    EXPECT_FALSE(Moldura(doc)->close());
    recorder->answer = IDNO;
    EXPECT_TRUE(Moldura(doc)->close());
    const QString pergunta = QStringLiteral(
        "Os horários foram alterados pela colocação automática.\nDeseja gravar as alterações ?");
    // One entry for the Cancel and one for the No. The question about interrupting is missing
    // because the run had already ended.
    EXPECT_EQ(recorder->questions, (QStringList{pergunta, pergunta}));
    EXPECT_FALSE(frame->IsOptimizando());
    for (int id : {ID_TABU_SEARCH, ID_NEW_SA, ID_HILL_CLIMBING})
        EXPECT_TRUE(Activo(frame, id)) << id;
}

// A window in which nothing runs holds the solution as it is: no run starts beside it (the
// command refuses before its dialog), and it closes without a question, as it changed nothing.
TEST_F(OptimizaTest, JanelaVaziaRecusaOutraExecucao) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->OnCommand(33022);
    COptimizaDoc* vazia = Janela(frame);
    ASSERT_NE(vazia, nullptr);
    EXPECT_TRUE(Vista(vazia)->GetTexto().isEmpty());
    EXPECT_FALSE(Activo(frame, ID_HILL_CLIMBING));
    // Runs the command although its action is disabled, so that the refusal tested is the
    // command's own and not just that of the menu.
    frame->GetRegistry()->Run(ID_HILL_CLIMBING);
    EXPECT_EQ(Janela(frame), vazia);
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral(
                                    "Impossivel otimizar.  O resultado da otimização ainda não foi gravado "
                                    "nem descartado. ")});
    // Should a question come up after all, No lets the window close, and the check below then
    // reports the question by its text.
    recorder->answer = IDNO;
    EXPECT_TRUE(Moldura(vazia)->close());
    EXPECT_TRUE(recorder->questions.isEmpty()) << recorder->questions.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(frame->IsOptimizando());
}

// Cancels the class picker once and then picks a class, to show that the reload waits for the
// choice and that the choice reaches the run's parameters.
TEST_F(OptimizaTest, IncrementalComEscolhaDaTurma) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Activo(frame, ID_COLOCACAO_INCREMENTAL));
    std::vector<int> desfeitos, apagados;
    // Serves as a marker for the reload: while the list still holds this entry the term was not
    // reloaded, and once it is empty it was.
    frame->AddCmdHorario(new CRegistoTeste(1, &desfeitos, &apagados));
    // A cancelled picker reloads nothing and opens nothing.
    NoDialogo<CDlgTurmaMultTree>([](CDlgTurmaMultTree* dlg) {
        SaveScreen(dlg, QStringLiteral("optimiza_incremental_turma"));
        dlg->reject();
    });
    frame->OnCommand(ID_COLOCACAO_INCREMENTAL);
    EXPECT_EQ(Janela(frame), nullptr);
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);

    NoDialogo<CDlgTurmaMultTree>([](CDlgTurmaMultTree* dlg) {
        const QModelIndex turma =
            Procura(dlg->GetTree()->GetModelo()->invisibleRootItem(), QStringLiteral("7A"));
        // A missing class fails the test, but the dialog still has to be closed here; otherwise
        // the command would wait in it forever.
        if (!turma.isValid()) {
            ADD_FAILURE() << "7A";
            dlg->reject();
            return;
        }
        // Opens the ancestors from the parent up to the top, so that the row is visible in the
        // tree when it is selected.
        for (QModelIndex pai = turma.parent(); pai.isValid(); pai = pai.parent())
            dlg->GetTree()->expand(pai);
        dlg->GetTree()->selectionModel()->select(turma,
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dlg->OnOK();
    });
    frame->OnCommand(ID_COLOCACAO_INCREMENTAL);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    TurmaHorario* turma = frame->GetTabHora()->GetParametros().GetTurmaIncremental();
    ASSERT_NE(turma, nullptr);
    EXPECT_EQ(turma->GetNome(), QStringLiteral("7A"));
    ASSERT_TRUE(EsperaFimExecucao(doc));
    const QString log = Vista(doc)->GetTexto();
    EXPECT_TRUE(
        log.startsWith(QStringLiteral("-------------------- Colocação Incremental --------------------\n")));
    // The initial placement writes this section at the top of its log; the incremental one must
    // not.
    EXPECT_FALSE(log.contains(QStringLiteral("Valores Criticos")));
    recorder->answer = IDNO;
    EXPECT_TRUE(Moldura(doc)->close());
}

TEST_F(OptimizaTest, IterativaEmRedePedeAcessoExclusivo) {
    // The network mode and the first reply are set before the frame starts. The scripted server
    // refuses the access first, and the command must then leave no window, no reload and no
    // message.
    EmRede();
    server.SetReply("<MODE>", "<NOK>");
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    std::vector<int> desfeitos, apagados;
    frame->AddCmdHorario(new CRegistoTeste(1, &desfeitos, &apagados));
    frame->OnCommand(ID_OTIMIZACAO_ITERATIVA);
    EXPECT_EQ(Conta("<MODE>1/>"), 1u);
    EXPECT_EQ(Janela(frame), nullptr);
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    EXPECT_TRUE(recorder->errors.isEmpty());
    EXPECT_TRUE(recorder->questions.isEmpty());

    server.SetReply("<MODE>", "<OK>");
    frame->OnCommand(ID_OTIMIZACAO_ITERATIVA);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    // The cast proves the type of the parameter block, and the assertion after it guards the reads
    // that follow. No dialog is answered on the way, so these values are the command's own.
    const auto* bloco = dynamic_cast<const CSAParam*>(doc->GetExecucao()->GetParametros());
    ASSERT_NE(bloco, nullptr);
    EXPECT_TRUE(bloco->m_bHeuristicaInicial);
    EXPECT_EQ(bloco->m_nTotalIteracoes, -1);
    EXPECT_EQ(bloco->m_nIterEstagnacao, 50);
    EXPECT_DOUBLE_EQ(bloco->m_dVariacao, 0.25);
    EXPECT_EQ(bloco->GetProcedimentos(), std::vector<int>{5});
    EXPECT_EQ(bloco->m_nProcedimentoInicial, 1);
    // The text reaches the view after the run has started, so the heading is waited for instead of
    // read at once.
    EXPECT_TRUE(EsperaQue([doc] {
        return Vista(doc)->GetTexto().startsWith(
            QStringLiteral("-------------------- Colocação Iterativa --------------------\n"));
    }));
    EXPECT_EQ(Conta("<MODE>0/>"), 0u);
    // Cancel keeps the access; Yes or No gives it back once the window has closed.
    recorder->answer = IDCANCEL;
    // The run is not waited for, so only the access is checked here and not which question was
    // asked. The answer Yes below serves whichever questions the second close raises.
    Moldura(doc)->close();
    EXPECT_EQ(Conta("<MODE>0/>"), 0u);
    recorder->answer = IDYES;
    EXPECT_TRUE(Moldura(doc)->close());
    EXPECT_EQ(Conta("<MODE>0/>"), 1u);
}

TEST_F(OptimizaTest, IterativaSemRedeComecaLogo) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->OnCommand(ID_OTIMIZACAO_ITERATIVA);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_NE(doc, nullptr);
    // Without a network there is nobody to ask for exclusive access, so the run must start with no
    // request sent.
    EXPECT_TRUE(server.Requests().empty());
    recorder->answer = IDYES;
    EXPECT_TRUE(Moldura(doc)->close());
}

// A modified timetable document is asked about before the reload; No starts nothing.
TEST_F(OptimizaTest, RecarregarPerguntaPorHorariosAlterados) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // Made directly from the template, without a window: the check needs only a document of that
    // template that is marked as modified.
    auto* horario = new COrvoDoc(frame->GetTemplate(1));
    horario->SetModifiedFlag(true);
    std::vector<int> desfeitos, apagados;
    frame->AddCmdHorario(new CRegistoTeste(1, &desfeitos, &apagados));
    const QString pergunta = QStringLiteral(
        "Há horários alterados que não foram gravados e que se vão perder.\nDeseja continuar ?");
    // The casts give the braced list a single element type together with the plain number.
    for (int id : {int(ID_COLOCACAO_INICIAL), int(ID_OTIMIZACAO_ITERATIVA), 33022}) {
        // Cleared on each pass, so that the comparison sees only the question of the command at
        // hand.
        recorder->questions.clear();
        recorder->answer = IDNO;
        frame->OnCommand(id);
        EXPECT_EQ(recorder->questions, QStringList{pergunta}) << id;
        EXPECT_EQ(Janela(frame), nullptr) << id;
        EXPECT_EQ(frame->GetCmdHorario().size(), 1u) << id;
        EXPECT_TRUE(horario->IsModified());
    }
    recorder->answer = IDYES;
    frame->OnCommand(33022);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    // The changes went with the reload, so the flag has to go too; left set, it would raise the
    // question again for changes that no longer exist.
    EXPECT_FALSE(horario->IsModified());
    EXPECT_TRUE(Moldura(doc)->close());
    // The test made this document itself, so it frees it, once no check reads it any more.
    delete horario;
}

TEST_F(OptimizaTest, ColocacaoCOSADepoisDoDialogo) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // Rejecting the dialog first shows that the command opens its window only after the dialog has
    // been accepted.
    NoDialogo<CDlgParagem>([](CDlgParagem* dlg) { dlg->reject(); });
    frame->OnCommand(33029);
    EXPECT_EQ(Janela(frame), nullptr);
    NoDialogo<CDlgParagem>([](CDlgParagem* dlg) {
        SaveScreen(dlg, QStringLiteral("dlg_paragem"));
        dlg->accept();
    });
    frame->OnCommand(33029);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_NE(doc, nullptr);
    // The heading is the whole log: once on the screen, nothing more comes.
    EXPECT_TRUE(EsperaQue([doc] { return !Vista(doc)->GetTexto().isEmpty(); }));
    EXPECT_EQ(Vista(doc)->GetTexto(),
              QStringLiteral("-------------------- Colocação COSA --------------------\n"
                             "Valores Criticos (tempos das aulas > 90% tempos livres)\n"));
    recorder->answer = IDNO;
    EXPECT_TRUE(Moldura(doc)->close());
}

// The log: CR LF is one break, and the heading of the lessons that cannot be placed is red.
TEST_F(OptimizaTest, RegistoVermelhoEQuebrasDeLinha) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // A window without a run, so no worker writes into the log and its whole text is known.
    frame->OnCommand(33022);
    COptimizaDoc* doc = Janela(frame);
    ASSERT_NE(doc, nullptr);
    doc->AppendLog(QStringLiteral("a\r\nb"), false);
    doc->AppendLog(QStringLiteral("\nAulas Impossíveis de serem colocadas : \n\n"), true);
    doc->AppendLog(QStringLiteral("    Disciplina : MAT\n"), false);
    // Brings the appended text into the edit before it is read below.
    doc->Flush();
    QPlainTextEdit* edit = Vista(doc)->GetEdit();
    EXPECT_EQ(edit->toPlainText(),
              QStringLiteral("a\nb\nAulas Impossíveis de serem colocadas : \n\n    Disciplina : MAT\n"));
    // Blocks count from zero: "a" and "b" are 0 and 1, the break before the heading makes it 2,
    // its two closing breaks leave 3 empty, and the subject line is 4.
    const QTextBlock titulo = edit->document()->findBlockByNumber(2);
    ASSERT_TRUE(titulo.isValid());
    QTextCursor c(titulo);
    // charFormat describes the character before the cursor, so one step forward puts the first
    // character of the heading there.
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));
    QTextCursor d(edit->document()->findBlockByNumber(4));
    d.movePosition(QTextCursor::NextCharacter);
    EXPECT_NE(d.charFormat().foreground().color(), QColor(Qt::red));
    // A failure reported from the worker reaches the user through the window's own thread.
    std::thread([doc] { doc->OnFalhaExecucao(QStringLiteral("sem memória")); }).join();
    // The thread was joined, so the report is complete, yet nothing has been shown. The message
    // has to wait in the queue until EsperaQue lets this thread process events.
    EXPECT_TRUE(recorder->errors.isEmpty());
    EXPECT_TRUE(EsperaQue([&] { return !recorder->errors.isEmpty(); }));
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("A otimização falhou: sem memória")});
    recorder->answer = IDNO;
    EXPECT_TRUE(Moldura(doc)->close());
}
} // namespace
