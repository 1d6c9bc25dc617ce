#include "MapasFixture.h"

#include "controls/ListCtrlEx.h"
#include "controls/MultiTree.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "panes/DlgEscMultDocenteView.h"
#include "panes/DlgEscMultSalaView.h"
#include "panes/DlgEscMultTurmaView.h"
#include "support/Dialogos.h"
#include "support/OutroUtilizador.h"
#include "support/TrincoExportacao.h"
#include "termsetup/DlgCopiaEp.h"
#include "termsetup/DlgEpoca.h"
#include "timetable/CalendarPrintView.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <thread>

namespace {

// A text export of every class of the term into the file, started as the batch export starts it
// and held by the latch at its first timetable.
void ExportaTurmasRetida(TabHora* tab, ChooserExportacao& chooser, TrincoExportacao& trinco,
                         const QString& ficheiro) {
    chooser.resposta = ficheiro;
    chooser.filtroResposta = 2;
    CExportaHorarios::SPedido pedido;
    for (TurmaHorario* t : tab->GetSolucao()->GetTurmas())
        pedido.horarios << t;
    pedido.nome = QStringLiteral("Turmas");
    CExportaHorarios::Exporta(tab, pedido);
    trinco.EsperaChegada();
}

template <class Pane> Pane* PaneDe(CListaFrame* janela) {
    return janela ? dynamic_cast<Pane*>(janela->GetPane()) : nullptr;
}

QStandardItem* Procura(CMultiTree* tree, const QString& texto) {
    QList<QStandardItem*> pendentes{tree->GetModelo()->invisibleRootItem()};
    while (!pendentes.isEmpty()) {
        QStandardItem* i = pendentes.takeFirst();
        for (int r = 0; r < i->rowCount(); ++r) {
            if (i->child(r)->text() == texto)
                return i->child(r);
            pendentes << i->child(r);
        }
    }
    return nullptr;
}

void Seleciona(CMultiTree* tree, const QStringList& textos) {
    for (const QString& t : textos)
        if (QStandardItem* i = Procura(tree, t)) {
            tree->expand(i->index().parent());
            tree->selectionModel()->select(i->index(),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
}

TEST_F(MapasTest, SelectionWindowIsModalUntilClosedAndMarksChangedTimetables) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    for (ProfessorHorario* ph : frame->GetTabHora()->GetSolucao()->GetProfessores())
        ph->SetAlterado(ph->GetProfessor()->GetNumero() == 3);
    frame->OnCommand(32823);
    // The command returned at once; the window holds the input.
    CListaFrame* janela = Janela(frame);
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Escolha"));
    EXPECT_EQ(QApplication::activeModalWidget(), janela);
    EXPECT_EQ(janela->GetTituloDocumento(), QStringLiteral("Orvo - Docentes"));
    auto* pane = PaneDe<CDlgEscMultDocenteView>(janela);
    ASSERT_TRUE(pane);
    CMultiTree* tree = pane->GetTree();
    QStandardItem* g1 = Procura(tree, QStringLiteral("G1"));
    ASSERT_TRUE(g1);
    EXPECT_EQ(tree->GetImagem(g1), CDlgMultiTreeView::ImgGrupoAlterado);
    EXPECT_EQ(tree->GetImagem(Procura(tree, QStringLiteral("Silva; Ana"))), CDlgMultiTreeView::ImgAlterado);
    EXPECT_EQ(tree->GetImagem(Procura(tree, QStringLiteral("Ana Silva"))), CDlgMultiTreeView::ImgNormal);
    EXPECT_EQ(tree->GetImagem(Procura(tree, QStringLiteral("João Costa"))), CDlgMultiTreeView::ImgNormal);
    tree->expandAll();
    SaveScreen(janela, QStringLiteral("pane_docentes"));
    // The close box frees the main window.
    janela->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MapasTest, PrintingChosenTimetablesClearsTheirMarks) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    TabHora* tabHora = frame->GetTabHora();
    for (int n : {1, 2, 3})
        tabHora->GetProfessorHorario(n)->SetAlterado(true);
    const QString pdf = dir.filePath(QStringLiteral("docentes.pdf"));
    ImprimePdf(pdf);
    frame->OnCommand(32823);
    auto* pane = PaneDe<CDlgEscMultDocenteView>(Janela(frame));
    ASSERT_TRUE(pane);
    // The collapsed group G1 stands for its two teachers.
    Seleciona(pane->GetTree(), {"G1", "João Costa"});
    pane->OnAccept();
    QCoreApplication::processEvents();
    EXPECT_EQ(pedidosImpressao, 1);
    EXPECT_EQ(PaginasPdf(pdf), 3);
    for (int n : {1, 2, 3})
        EXPECT_FALSE(tabHora->GetProfessorHorario(n)->IsAlterado()) << n;
    EXPECT_EQ(Janela(frame), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Only the legend rows were written, with the mark cleared; no lesson row changed.
    {
        CADODatabase leitura;
        leitura.Open(path);
        CADORecordset rs(&leitura);
        rs.Open(QStringLiteral(
            "SELECT COUNT(*) FROM ObservacoesDocente WHERE NumDoc IN (1, 2, 3) AND Impressao=0"));
        QVariant v;
        rs.GetFieldValueByIndex(0, v);
        EXPECT_EQ(v.toInt(), 3);
        rs.Close();
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM Aulas"));
        rs.GetFieldValueByIndex(0, v);
        EXPECT_EQ(v.toInt(), 5);
    }

    // Reopened: every mark gone.
    frame->OnCommand(32823);
    pane = PaneDe<CDlgEscMultDocenteView>(Janela(frame));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->GetTree()->GetImagem(Procura(pane->GetTree(), QStringLiteral("João Costa"))),
              CDlgMultiTreeView::ImgNormal);
    EXPECT_EQ(pane->GetTree()->GetImagem(Procura(pane->GetTree(), QStringLiteral("G1"))),
              CDlgMultiTreeView::ImgFechado);
    // Enter with nothing chosen prints nothing and closes.
    QApplication::setActiveWindow(Janela(frame));
    QTest::keyClick(pane->GetTree(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(pedidosImpressao, 1);
    EXPECT_EQ(Janela(frame), nullptr);
}

TEST_F(MapasTest, RoomAndClassPanesListWhatHasLessonsAndExportGoesToTheBatchExport) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    // The panes' requests, in place of the window's export.
    QList<CExportaHorarios::SPedido> pedidos;
    CExportaHorarios::Install([&](TabHora*, const CExportaHorarios::SPedido& p) { pedidos << p; });
    frame->updateActions();
    EXPECT_TRUE(Activo(frame, 32981));

    frame->OnCommand(32822);
    auto* salas = PaneDe<CDlgEscMultSalaView>(Janela(frame));
    ASSERT_TRUE(salas);
    QStringList siglas;
    for (int i = 0; i < salas->GetList()->GetItemCount(); ++i)
        siglas << salas->GetList()->GetCellText(i, 0);
    EXPECT_EQ(siglas, (QStringList{"S1", "S2", "S3"}));
    SaveScreen(Janela(frame), QStringLiteral("pane_salas"));
    Janela(frame)->close();
    QCoreApplication::processEvents();

    frame->OnCommand(32824);
    auto* turmas = PaneDe<CDlgEscMultTurmaView>(Janela(frame));
    ASSERT_TRUE(turmas);
    QStandardItem* raiz = turmas->GetTree()->GetModelo()->invisibleRootItem();
    ASSERT_EQ(raiz->rowCount(), 2);
    EXPECT_EQ(raiz->child(0)->text(), QStringLiteral("CT"));
    EXPECT_EQ(raiz->child(1)->text(), QStringLiteral("7A"));
    turmas->GetTree()->expandAll();
    SaveScreen(Janela(frame), QStringLiteral("pane_turmas"));
    Janela(frame)->close();
    QCoreApplication::processEvents();

    frame->OnCommand(32998);
    auto* docentes = PaneDe<CDlgEscMultDocenteView>(Janela(frame));
    ASSERT_TRUE(docentes);
    EXPECT_TRUE(Janela(frame)->IsExporta());
    Seleciona(docentes->GetTree(), {"João Costa"});
    docentes->OnAccept();
    QCoreApplication::processEvents();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos.front().nome, QStringLiteral("Docentes"));
    EXPECT_EQ(pedidos.front().tipo, 1);
    EXPECT_FALSE(pedidos.front().calendario);
    ASSERT_EQ(pedidos.front().horarios.size(), 1);
    EXPECT_EQ(pedidos.front().horarios.front()->GetNome(), QStringLiteral("João Costa"));
}

// The class pane's export as the user runs it: the dialog, the job on its worker while the
// status panes show it, then the marks of the timetables written cleared.
TEST_F(MapasTest, ExportCommandsRunTheBatchExportWhileTheStatusPanesFollowIt) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    frame->show();
    // What the load told of the school is not the export's.
    recorder->errors.clear();
    frame->updateActions();
    for (int id : {32999, 32998, 33001, 32980, 32981, 32982, 33188, 33190, 33192})
        EXPECT_TRUE(Activo(frame, id)) << id;
    auto chooser = std::make_shared<ChooserExportacao>();
    const auto anterior = CFileChooser::Install(chooser);
    chooser->resposta = dir.filePath(QStringLiteral("turmas"));
    chooser->filtroResposta = 2;
    for (TurmaHorario* t : frame->GetTabHora()->GetSolucao()->GetTurmas())
        t->SetAlterado(true);

    TrincoExportacao trinco;
    frame->OnCommand(32999);
    auto* pane = PaneDe<CDlgEscMultTurmaView>(Janela(frame));
    ASSERT_TRUE(pane);
    Seleciona(pane->GetTree(), {"7A", "10A"});
    pane->OnAccept();
    trinco.EsperaChegada();
    EXPECT_EQ(chooser->pedido.value(4), QStringLiteral("Turmas"));
    EXPECT_EQ(Janela(frame), nullptr);
    EXPECT_TRUE(frame->IsExportando());
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("Exportar horários: "));
    EXPECT_TRUE(frame->GetProgressBar()->isVisible());
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("exportacao_em_curso"));

    trinco.Solta();
    frame->GetTabHora()->GetExportThread()->WaitFim();
    // The notices and the end arrive queued.
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->IsExportando());
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral(" "));
    EXPECT_FALSE(frame->GetProgressBar()->isVisible());
    CSolucaoHorario* solucao = frame->GetTabHora()->GetSolucao();
    EXPECT_FALSE(solucao->FindTurmaHorario(QStringLiteral("7A"))->IsAlterado());
    EXPECT_FALSE(solucao->FindTurmaHorario(QStringLiteral("10A"))->IsAlterado());
    EXPECT_TRUE(solucao->FindTurmaHorario(QStringLiteral("10A1"))->IsAlterado());
    const QString ficheiro = dir.filePath(QStringLiteral("turmas.txt"));
    EXPECT_TRUE(QFileInfo(ficheiro).size() > 0);
    QDir().mkpath(ScreensDir() + QStringLiteral("/lote"));
    QFile::remove(ScreensDir() + QStringLiteral("/lote/janela_turmas.txt"));
    QFile::copy(ficheiro, ScreensDir() + QStringLiteral("/lote/janela_turmas.txt"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    CFileChooser::Install(anterior);
}

// An export and a print from a school that cannot be written: the files are written and the
// marks go in memory, but the legend rows are left as they are without a word (the output only
// reads), instead of one box per timetable.
TEST_F(MapasTest, OutputsFromAReadOnlySchoolShowNoBox) {
    // The fixture's connection goes first: its close writes its log into the file.
    db.reset();
    // The program's folders stay the other user's to write; only the database file is not.
    SoLeituraParaOutros(path, {dir.path(), dir.filePath(QStringLiteral("settings")), pastaDados});
    const auto ficheiroBD = [this] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = ficheiroBD();
    CComoOutroUtilizador outro;
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    TabHora* tabHora = frame->GetTabHora();
    ASSERT_FALSE(tabHora->GetDatabase()->IsWritable());
    recorder->errors.clear();
    for (TurmaHorario* t : tabHora->GetSolucao()->GetTurmas())
        t->SetAlterado(true);
    for (int n : {1, 2, 3})
        tabHora->GetProfessorHorario(n)->SetAlterado(true);

    // Every class exported as text.
    auto chooser = std::make_shared<ChooserExportacao>();
    const auto anterior = CFileChooser::Install(chooser);
    chooser->resposta = dir.filePath(QStringLiteral("turmas"));
    chooser->filtroResposta = 2;
    frame->OnCommand(32999);
    auto* turmas = PaneDe<CDlgEscMultTurmaView>(Janela(frame));
    ASSERT_TRUE(turmas);
    Seleciona(turmas->GetTree(), {"7A", "10A", "10A1"});
    turmas->OnAccept();
    tabHora->GetExportThread()->WaitFim();
    QCoreApplication::processEvents();
    CFileChooser::Install(anterior);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("turmas.txt"))).size(), 0);
    for (TurmaHorario* t : tabHora->GetSolucao()->GetTurmas())
        EXPECT_FALSE(t->IsAlterado()) << t->GetNome().toStdString();

    // Three teachers printed.
    const QString pdf = dir.filePath(QStringLiteral("docentes.pdf"));
    ImprimePdf(pdf);
    frame->OnCommand(32823);
    auto* docentes = PaneDe<CDlgEscMultDocenteView>(Janela(frame));
    ASSERT_TRUE(docentes);
    Seleciona(docentes->GetTree(), {"G1", "João Costa"});
    docentes->OnAccept();
    QCoreApplication::processEvents();
    EXPECT_EQ(PaginasPdf(pdf), 3);

    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ficheiroBD() == antes) << "the database changed";
}

TEST_F(MapasTest, ClosingTheMainWindowWaitsForTheExport) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    auto chooser = std::make_shared<ChooserExportacao>();
    const auto anterior = CFileChooser::Install(chooser);
    TabHora* tab = frame->GetTabHora();
    TrincoExportacao trinco;
    ExportaTurmasRetida(tab, *chooser, trinco, dir.filePath(QStringLiteral("fecho.txt")));
    ASSERT_TRUE(frame->IsExportando());
    // The worker is let go while the window waits for it.
    std::thread solta([&] { trinco.Solta(); });
    EXPECT_TRUE(frame->close());
    solta.join();
    EXPECT_EQ(tab->GetExportThread(), nullptr);
    EXPECT_FALSE(frame->IsExportando());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("fecho.txt"))));
    CFileChooser::Install(anterior);
}

// "Época > Copiar..." into a term whose own day names were read earlier, while a batch export is
// half-way: the window waits for the export, then copies; the target in memory is what was written.
TEST_F(MapasTest, TermCopyWaitsForTheExport) {
    Exec("UPDATE Epocas SET IndiceTabNomeDias=7 WHERE NumEpoca=3");
    for (int d = 1; d <= 5; ++d)
        Linha("Dias", "NumEpoca NumDia NomeDia", {7, d, QStringLiteral("Dia T2 %1").arg(d)});
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    TabHora* tab = frame->GetTabHora();
    TEpoca* alvo = tab->GetEpoca(3);
    ASSERT_TRUE(tab->CarregaDiasHoras(alvo));
    ASSERT_EQ(alvo->GetNomeDia(1), QStringLiteral("Dia T2 1"));
    recorder->errors.clear();
    auto chooser = std::make_shared<ChooserExportacao>();
    const auto anterior = CFileChooser::Install(chooser);
    TrincoExportacao trinco;
    ExportaTurmasRetida(tab, *chooser, trinco, dir.filePath(QStringLiteral("copia.txt")));
    ASSERT_TRUE(frame->IsExportando());
    recorder->answer = IDYES;
    // The held worker is let go as the dialog is answered: the window then waits for its end.
    NoDialogo<TDlgCopiaEp>([&trinco](TDlgCopiaEp* dlg) {
        dlg->GetDe()->setCurrentIndex(dlg->GetDe()->findText(QStringLiteral("T1")));
        dlg->GetPara()->setCurrentIndex(dlg->GetPara()->findText(QStringLiteral("T2")));
        dlg->OnOK();
        trinco.Solta();
    });
    frame->OnCommand(ID_EPOCA_COPIAR);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(recorder->questions.size(), 1);
    EXPECT_EQ(tab->GetExportThread(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("copia.txt"))));
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=3").toInt(),
              Scalar("SELECT COUNT(*) FROM Aulas WHERE NumEpoca=1").toInt());
    // The target shares the source's names now, its own are gone, and memory says the same.
    EXPECT_EQ(Scalar("SELECT IndiceTabNomeDias FROM Epocas WHERE NumEpoca=3").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Dias WHERE NumEpoca=7").toInt(), 0);
    EXPECT_EQ(alvo->GetIndiceTabNomeDias(), 1);
    EXPECT_EQ(alvo->GetNomeDia(1), QStringLiteral("D1"));
    EXPECT_EQ(alvo->GetTitulo(), tab->GetEpoca(1)->GetTitulo());
    CFileChooser::Install(anterior);
}

// "Época > Consolidar..." of a term before the open one, while a batch export is half-way: the window
// waits for the export, then consolidates; the export wrote the classes whole.
TEST_F(MapasTest, ConsolidationWaitsForTheExport) {
    Epoca(4, "T0", QDate(2025, 9, 1), 0);
    // Teacher 1 (22 hours) gives 3 hours of MAT to 7A in T0, without night hours: -19 hours.
    Exec("UPDATE Epocas SET Inicio_Noite=-1, Creditos_Noite=1 WHERE NumEpoca=4");
    Linha("AtribuicaoDisciplinas",
          "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
          {4, "7A", "MAT", "Teo", 0, 3, 25, 1, 0});
    Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
          {4, "7A", "MAT", "Teo", 0, 1, 100});
    for (int hora = 1; hora <= 3; ++hora)
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {4, "7A", "MAT", "Teo", 0, 1, hora, "", 0});
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    TabHora* tab = frame->GetTabHora();
    recorder->errors.clear();
    auto chooser = std::make_shared<ChooserExportacao>();
    const auto anterior = CFileChooser::Install(chooser);
    const QString ficheiro = dir.filePath(QStringLiteral("turmas.txt"));

    TrincoExportacao trinco;
    ExportaTurmasRetida(tab, *chooser, trinco, ficheiro);
    ASSERT_TRUE(frame->IsExportando());
    recorder->answer = IDYES;
    NoDialogo<CDlgEpoca>([&trinco](CDlgEpoca* dlg) {
        const QList<QTreeWidgetItem*> itens =
            dlg->GetLista()->findItems(QStringLiteral("T0"), Qt::MatchExactly);
        trinco.Solta();
        ASSERT_EQ(itens.size(), 1);
        itens.front()->setSelected(true);
        dlg->accept();
    });
    frame->OnCommand(ID_EPOCA_CONSOLIDAR);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(recorder->questions.size(), 1);
    EXPECT_EQ(tab->GetExportThread(), nullptr);
    EXPECT_TRUE(tab->GetEpoca(4)->IsConsolidada());
    EXPECT_EQ(tab->GetProfessor(1)->GetCreditos(), -19.0);
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString escrito = QString::fromUtf8(f.readAll());
    for (const char* turma : {"7A", "10A1", "10A"})
        EXPECT_TRUE(escrito.contains(QString::fromLatin1(turma))) << turma;
    CFileChooser::Install(anterior);
}

TEST_F(MapasTest, CalendarPrintsEveryTeacherOfEachPickedWeekInWeekOrder) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    const QString pdf = dir.filePath(QStringLiteral("semanas.pdf"));
    ImprimePdf(pdf);
    frame->OnCommand(33186);
    CListaFrame* janela = Janela(frame);
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Semanas"));
    EXPECT_EQ(janela->GetTituloDocumento(), QStringLiteral("Docentes - Calendário"));
    EXPECT_EQ(QApplication::activeModalWidget(), janela);
    auto* view = PaneDe<CCalendarPrintView>(janela);
    ASSERT_TRUE(view);
    CListCtrlEx* lista = view->GetList();
    ASSERT_EQ(lista->GetItemCount(), 2);
    EXPECT_EQ(lista->GetCellText(0, 0), QStringLiteral("05 / 03 / 2026"));
    EXPECT_EQ(lista->GetCellText(1, 0), QStringLiteral("12 / 03 / 2026"));
    SaveScreen(janela, QStringLiteral("semanas"));
    lista->SelectRow(1);
    lista->SelectRow(0);
    view->Carrega();
    const QList<TemHorario*> horarios = view->ListaHorarios();
    ASSERT_EQ(horarios.size(), 6);
    ASSERT_EQ(view->GetSolucoes().size(), 2u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(horarios[i]->GetOwner(), view->GetSolucoes()[static_cast<size_t>(i / 3)].get()) << i;
    EXPECT_EQ(view->GetSolucoes()[0]->GetEpoca()->GetSigla(), QStringLiteral("S1"));
    view->OnOK();
    QCoreApplication::processEvents();
    EXPECT_EQ(PaginasPdf(pdf), 6);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A double click acts as OK.
    frame->OnCommand(33185);
    janela = Janela(frame);
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->GetTituloDocumento(), QStringLiteral("Turmas - Calendário"));
    lista = PaneDe<CCalendarPrintView>(janela)->GetList();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    const QPoint linha = lista->visualItemRect(lista->topLevelItem(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, linha);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, linha);
    QCoreApplication::processEvents();
    EXPECT_EQ(pedidosImpressao, 2);
    EXPECT_EQ(Janela(frame), nullptr);
}

TEST_F(MapasTest, CalendarExportAndATermWithoutWeeks) {
    Exec("DELETE FROM Epocas WHERE NumEpoca=5");
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    QList<CExportaHorarios::SPedido> pedidos;
    CExportaHorarios::Install([&](TabHora*, const CExportaHorarios::SPedido& p) { pedidos << p; });
    frame->OnCommand(33192);
    CListaFrame* janela = Janela(frame);
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->GetTituloDocumento(), QStringLiteral("Salas-Calendário"));
    auto* view = PaneDe<CCalendarPrintView>(janela);
    ASSERT_TRUE(view);
    view->GetList()->SelectRow(0);
    view->OnOK();
    QCoreApplication::processEvents();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos.front().nome, QStringLiteral("Salas-Calendário"));
    EXPECT_EQ(pedidos.front().tipo, 3);
    EXPECT_TRUE(pedidos.front().calendario);
    EXPECT_EQ(pedidos.front().solucoes.size(), 1u);

    frame->OnCommand(33188);
    ASSERT_TRUE(Janela(frame));
    EXPECT_EQ(Janela(frame)->GetTituloDocumento(), QStringLiteral("Turmas-Calendário"));
    Janela(frame)->close();
    QCoreApplication::processEvents();

    // Without weeks the list is empty and OK only closes.
    frame->GetTabHora()->ExecutaSQL(QStringLiteral("DELETE FROM Epocas WHERE IDPai=1"));
    ImprimePdf(dir.filePath(QStringLiteral("nada.pdf")));
    frame->OnCommand(33186);
    janela = Janela(frame);
    ASSERT_TRUE(janela);
    view = PaneDe<CCalendarPrintView>(janela);
    EXPECT_EQ(view->GetList()->GetItemCount(), 0);
    view->OnOK();
    QCoreApplication::processEvents();
    EXPECT_EQ(pedidosImpressao, 0);
    EXPECT_EQ(Janela(frame), nullptr);
}

// The pages chosen in the print dialog, and only they, are printed by the prints of many pages:
// the teachers' pane (a page per timetable, and only a printed timetable loses its changed mark),
// the calendar (a page per teacher and week) and the teachers' map, which offers the dialog its
// own page count.
TEST_F(MapasTest, EveryPrintOfManyPagesPrintsOnlyTheRangeChosenInTheDialog) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    TabHora* tabHora = frame->GetTabHora();
    struct SCaso {
        const char* intervalo;
        std::vector<int> impressas;
    };
    // A range past the last page prints nothing: no file, every mark kept.
    for (const SCaso& caso : std::vector<SCaso>{{"", {0, 1, 2}}, {"2", {1}}, {"1,3", {0, 2}}, {"4", {}}}) {
        SCOPED_TRACE(caso.intervalo);
        for (int n : {1, 2, 3})
            tabHora->GetProfessorHorario(n)->SetAlterado(true);
        const QString pdf =
            dir.filePath(QStringLiteral("docentes_%1.pdf").arg(QString::fromLatin1(caso.intervalo)));
        ImprimePdf(pdf, QString::fromLatin1(caso.intervalo));
        frame->OnCommand(32823);
        auto* pane = PaneDe<CDlgEscMultDocenteView>(Janela(frame));
        ASSERT_TRUE(pane);
        Seleciona(pane->GetTree(), {"G1", "João Costa"});
        pane->OnAccept();
        // The pane's pages, in print order (the window goes at the next events).
        const QList<TemHorario*> escolhidos = pane->GetSelection();
        QCoreApplication::processEvents();
        ASSERT_EQ(escolhidos.size(), 3);
        EXPECT_EQ(paginasOferecidas, 3);
        EXPECT_EQ(PaginasPdf(pdf), caso.impressas.empty() ? -1 : static_cast<int>(caso.impressas.size()));
        for (int p = 0; p < 3; ++p) {
            const bool impressa =
                std::find(caso.impressas.begin(), caso.impressas.end(), p) != caso.impressas.end();
            EXPECT_EQ(escolhidos[p]->IsAlterado(), !impressa) << p;
        }
    }

    // The calendar: both weeks of the three teachers are 6 pages; "2" prints one.
    const QString semanas = dir.filePath(QStringLiteral("semanas_2.pdf"));
    ImprimePdf(semanas, QStringLiteral("2"));
    frame->OnCommand(33186);
    auto* calendario = PaneDe<CCalendarPrintView>(Janela(frame));
    ASSERT_TRUE(calendario);
    calendario->GetList()->SelectRow(0);
    calendario->GetList()->SelectRow(1);
    calendario->OnOK();
    QCoreApplication::processEvents();
    EXPECT_EQ(paginasOferecidas, 6);
    EXPECT_EQ(PaginasPdf(semanas), 1);

    // The map offers its pages to the dialog; "1" prints the first alone.
    CMapaDoc* doc = AbreMapa(frame, 32929);
    ASSERT_TRUE(doc);
    auto* mapa = dynamic_cast<CGridView*>(doc->GetViews().front());
    ASSERT_TRUE(mapa);
    const QString folha = dir.filePath(QStringLiteral("mapa_1.pdf"));
    ImprimePdf(folha, QStringLiteral("1"));
    const int pedidos = pedidosImpressao;
    // Had a print dialog of the map's own come up, it would wait for a user.
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guarda.start(200);
    EXPECT_TRUE(mapa->OnCommand(32791));
    EXPECT_EQ(pedidosImpressao, pedidos + 1);
    QPrinter a4(QPrinter::HighResolution);
    EXPECT_EQ(paginasOferecidas,
              static_cast<int>(mapa->Paginas(a4.pageLayout().paintRectPixels(CGridView::Dpi).size()).size()));
    EXPECT_GT(paginasOferecidas, 1);
    EXPECT_EQ(PaginasPdf(folha), 1);
}

} // namespace
