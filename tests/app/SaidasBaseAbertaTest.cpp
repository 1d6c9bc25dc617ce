// A print to a PDF file, from the print dialog and from a print preview, and the database
// commands and an export chosen in the windows, given a path that leads to the open database or
// to its "-wal", "-shm" or "-journal" (its name, a symbolic link, a hard link, a name not made
// yet), are refused with the one text before anything opens the file. The print dialog is Qt's
// own, driven as the user does (the PDF printer, the file typed, "Imprimir"); Qt's own checks
// open the file they are given, so the refusal must come first. The files are watched without
// being opened: no open, the locks the program held are held after, the contents the same; a
// change committed afterwards is read by another program, as it would be after a kill, and a
// kill of the program itself loses nothing.
#include "AppFixture.h"
#include "ProcessoAuxiliar.h"

#include "app/MainFrameBaseDados.h"
#include "app/MainFrameReunioes.h"
#include "app/OrvoApplication.h"
#include "framework/UiFileChooser.h"
#include "meetingsui/DlgReunioesTurma.h"
#include "meetingsui/ReuniaoView.h"
#include "platform/BasesAbertas.h"
#include "platform/FileChooser.h"
#include "reportsui/OrvoListaView.h"
#include "support/NomeCaso.h"
#include "support/TrincoExportacao.h"
#include "support/VigiaBaseAberta.h"
#include "termsetup/DlgEpoca.h"
#include "timetable/GridView.h"
#include "timetable/OvWndHor.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const char* const kTituloDe7A = "SELECT Titulo FROM Turmas WHERE Sigla='7A'";

// Qt's own boxes that came up over the print dialog (its question before it writes over a file,
// its warnings), each answered "Não" or closed.
QStringList& CaixasDoQtImpressao() {
    static QStringList caixas;
    return caixas;
}

// The print dialog as the user has it: the PDF printer, the file typed, "Imprimir". What comes
// up meanwhile from Qt is answered "Não"; a dialog still open (the file refused) is cancelled.
void ImprimeParaFicheiro(QPrintDialog* dlg, const QString& caminho) {
    auto* impressoras = dlg->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* ficheiro = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* botoes = dlg->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(impressoras && ficheiro && botoes);
    impressoras->setCurrentIndex(impressoras->count() - 1);
    ficheiro->setText(caminho);
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa)
            return;
        CaixasDoQtImpressao() << caixa->text();
        if (QAbstractButton* nao = caixa->button(QMessageBox::No))
            nao->click();
        else
            caixa->reject();
    });
    vigia.start();
    botoes->button(QDialogButtonBox::Ok)->click();
    vigia.stop();
    if (dlg->isVisible())
        dlg->reject();
}

// The print preview's own print button (the action Qt names "Print").
QAction* BotaoImprimirPrevisao(QPrintPreviewDialog* dlg) {
    for (QAction* accao : dlg->findChildren<QAction*>()) {
        const QString texto = accao->text().remove(QLatin1Char('&'));
        if (texto == QLatin1String("Print") || texto == QLatin1String("Imprimir"))
            return accao;
    }
    return nullptr;
}

// The command prints (32791) or shows its print preview (32790), whose print button is pressed;
// the print dialog is answered with the path, the preview then closed.
void ImprimeComando(CMainFrame* frame, int comando, const QString& caminho) {
    if (comando == 32790) {
        NoDialogo<QPrintPreviewDialog>([caminho](QPrintPreviewDialog* previsao) {
            QAction* imprimir = BotaoImprimirPrevisao(previsao);
            ASSERT_NE(imprimir, nullptr);
            NoDialogo<QPrintDialog>([caminho](QPrintDialog* dlg) { ImprimeParaFicheiro(dlg, caminho); });
            imprimir->trigger();
            if (previsao->isVisible())
                previsao->reject();
        });
    } else {
        NoDialogo<QPrintDialog>([caminho](QPrintDialog* dlg) { ImprimeParaFicheiro(dlg, caminho); });
    }
    frame->OnCommand(comando);
    QCoreApplication::processEvents();
}

// The windows whose print goes to a file, each then the active one.
template <class Vista> void VistaActiva(CMainFrame* frame) {
    QMdiSubWindow* janela = frame->GetMdiArea()->activeSubWindow();
    EXPECT_TRUE(janela && janela->findChild<Vista*>()) << "the window to print is the active one";
}
void AbreListaAulas(CMainFrame* frame) {
    frame->OnCommand(32797);
    QCoreApplication::processEvents();
    VistaActiva<COrvoListaView>(frame);
}
void AbreHorario7A(CMainFrame* frame) {
    frame->ShowHorarioTurma(frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A")), true);
    QCoreApplication::processEvents();
    VistaActiva<COvWndHor>(frame);
}
void AbreMapaSalas(CMainFrame* frame) {
    frame->OnCommand(32929);
    QCoreApplication::processEvents();
    VistaActiva<CGridView>(frame);
}
void AbreReunioesTurmas(CMainFrame* frame) {
    NoDialogo<CDlgReunioesTurma>([](CDlgReunioesTurma* dlg) {
        dlg->GetListaTurmas()->selectAll();
        dlg->GetOK()->click();
    });
    frame->OnCommand(MainFrameReunioes::ID_REUNIOES);
    QCoreApplication::processEvents();
    VistaActiva<CReuniaoView>(frame);
}

// One way out to a file chosen in the windows.
struct SSaidaJanela {
    const char* nome;
    // Opens what the command needs (the window it acts on).
    void (*abre)(CMainFrame*);
    // Runs the command with the path given wherever the user gives it.
    std::function<void(CMainFrame*, const QString&)> corre;
    // The name a link to the target takes.
    const char* ligacao;
    // Whether the database's own names reach it as they are (no extension added).
    bool directo;
};

void PrintTo(const SSaidaJanela& caso, std::ostream* os) {
    *os << caso.nome;
}

// Runs the command, its file dialog answered with the path.
void EscolhendoFicheiro(CMainFrame* frame, int comando, const QString& caminho) {
    auto escolha = std::make_shared<ChooserExportacao>();
    escolha->resposta = caminho;
    const auto anterior = CFileChooser::Install(escolha);
    frame->OnCommand(comando);
    CFileChooser::Install(anterior);
}

auto ImpressaoComando(int comando) {
    return [comando](CMainFrame* frame, const QString& caminho) { ImprimeComando(frame, comando, caminho); };
}

std::vector<SSaidaJanela> SaidasJanelas() {
    return {
        {"Imprimir lista", AbreListaAulas, ImpressaoComando(32791), "lista.pdf", true},
        {"Pre visualizar lista", AbreListaAulas, ImpressaoComando(32790), "lista.pdf", true},
        {"Imprimir horario", AbreHorario7A, ImpressaoComando(32791), "horario.pdf", true},
        {"Pre visualizar horario", AbreHorario7A, ImpressaoComando(32790), "horario.pdf", true},
        {"Imprimir mapa", AbreMapaSalas, ImpressaoComando(32791), "mapa.pdf", true},
        {"Pre visualizar mapa", AbreMapaSalas, ImpressaoComando(32790), "mapa.pdf", true},
        {"Imprimir reunioes", AbreReunioesTurmas, ImpressaoComando(32791), "reunioes.pdf", true},
        {"Pre visualizar reunioes", AbreReunioesTurmas, ImpressaoComando(32790), "reunioes.pdf", true},
        {"Ler Base Dados", nullptr,
         [](CMainFrame* frame, const QString& caminho) {
             MainFrameBaseDados::SetEscolheFicheiro([caminho](CMainFrame*) { return caminho; });
             frame->OnCommand(MainFrameBaseDados::ID_LER_BASE_DADOS);
         },
         "outra.mdb", true},
        {"Copiar Base Dados", nullptr,
         [](CMainFrame* frame, const QString& caminho) {
             NoDialogo<CDlgEpoca>([](CDlgEpoca* dlg) {
                 dlg->GetLista()->topLevelItem(0)->setSelected(true);
                 dlg->accept();
             });
             EscolhendoFicheiro(frame, MainFrameBaseDados::ID_COPIAR_BASE_DADOS, caminho);
         },
         "copia.mdb", false},
        {"Exportar lista CSV", AbreListaAulas,
         [](CMainFrame* frame, const QString& caminho) { EscolhendoFicheiro(frame, 32935, caminho); },
         "lista.csv", false},
    };
}

// The application's small school with one lesson placed and a meeting configuration.
class SaidasApp : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ConfiguraReunioes();
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, "7A", "POR", "Teo", 0, 1, 1, "S1", 0});
        ASSERT_TRUE(ligacoes.isValid());
    }
    void TearDown() override {
        MainFrameBaseDados::SetEscolheFicheiro(nullptr);
        AppTest::TearDown();
    }
    // Another program's connection runs the statement on the database and closes it.
    QStringList Outra(const char* sql) const { return OutroProgramaNaBase(path, sql); }
    QStringList Caixas() const {
        QStringList caixas;
        for (const QString& e : recorder->Erros())
            caixas << e.trimmed();
        return caixas;
    }

    QTemporaryDir ligacoes;
};

class ProcessoSaidasBaseAberta : public SaidasApp, public ::testing::WithParamInterface<SSaidaJanela> {};
class ProcessoImpressaoBaseAberta : public SaidasApp {};

} // namespace

TEST_P(ProcessoSaidasBaseAberta, EveryPathToTheDatabasesFilesIsRefusedBeforeAnythingOpensIt) {
    const SSaidaJanela& saida = GetParam();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")))
        << "the program holds the database in WAL mode";
    if (saida.abre)
        saida.abre(frame);
    int n = 0;
    for (const SAlvoBase& alvo : AlvosWal()) {
        if (alvo.forma == SAlvoBase::Directo && !saida.directo)
            continue;
        SCOPED_TRACE(alvo.nome);
        const QString caminho =
            CaminhoAlvo(alvo, path, ligacoes.path(), QString::number(++n) + QLatin1Char('_') + saida.ligacao);
        ASSERT_FALSE(caminho.isEmpty());
        const QStringList trincos = TrincosBaseAberta(path);
        ASSERT_FALSE(trincos.isEmpty());
        const QStringList resumo = ResumoBaseAberta(path);
        recorder->errors.clear();
        CaixasDoQtImpressao().clear();
        CVigiaBaseAberta vigia(path);

        saida.corre(frame, caminho);

        EXPECT_EQ(Caixas(), QStringList{CBasesAbertas::Recusa(caminho)});
        EXPECT_EQ(CaixasDoQtImpressao(), QStringList()) << "Qt's dialog never got to the file";
        EXPECT_EQ(vigia.Eventos(), QStringList()) << "nothing opened, wrote or replaced the database's files";
        EXPECT_EQ(TrincosBaseAberta(path), trincos);
        EXPECT_EQ(ResumoBaseAberta(path), resumo);
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    }
    EXPECT_EQ(Outra("SELECT count(*) FROM Turmas"), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")))
        << "another connection's close left the log";
    const QString titulo = QStringLiteral("Sétimo A depois de %1").arg(QLatin1String(saida.nome));
    frame->GetTabHora()->GetDatabase()->Execute(QStringLiteral("UPDATE Turmas SET Titulo=? WHERE Sigla='7A'"),
                                                {titulo});
    EXPECT_EQ(Outra(kTituloDe7A), QStringList{titulo}) << "a fresh connection reads the commit";
}

INSTANTIATE_TEST_SUITE_P(ProcessoSaidas, ProcessoSaidasBaseAberta, ::testing::ValuesIn(SaidasJanelas()),
                         NomeCaso());

// The program, run as its own process, prints a list to its own database through the print
// dialog (refused); another program opens and closes the database; the program commits a change
// and is killed (SIGKILL): the change is in the database.
int ProgramaQueImprime(int argc, char** argv, const QString& configuracao, const QString& ficheiro) {
    COrvoApplication aplicacao(argc, argv);
    COrvoSettings::SetConfigRoot(configuracao);
    ScopedMessageRecorder caixas;
    COrvo32App orvo;
    if (!orvo.InitInstance(ficheiro))
        return 3;
    CMainFrame* frame = orvo.GetMainFrame();
    AbreListaAulas(frame);
    ImprimeComando(frame, 32791, ficheiro);
    std::printf("impresso %d\n", static_cast<int>(caixas->errors.size()));
    std::fflush(stdout);
    return GravaQuandoPedidoAteSerMorto(frame, QStringLiteral("Sétimo A, depois da impressão"));
}

TEST_F(ProcessoImpressaoBaseAberta, ACommitAfterAPrintRefusedOnTheDatabaseSurvivesTheProgramsKill) {
    db.reset();
    QProcess programa;
    programa.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--impressao"), dir.filePath(QStringLiteral("settings")), path});
    EXPECT_EQ(LinhaDoPrograma(programa, "impresso"), QByteArray("impresso 1"))
        << "one refusal" << programa.readAllStandardError().toStdString();
    EXPECT_EQ(Outra("SELECT count(*) FROM Turmas"), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
    programa.write("grava\n");
    ASSERT_EQ(LinhaDoPrograma(programa, "gravado"), QByteArray("gravado"));
    programa.kill();
    ASSERT_TRUE(programa.waitForFinished(10000));
    EXPECT_EQ(programa.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Outra(kTituloDe7A), QStringList{QStringLiteral("Sétimo A, depois da impressão")});
}

// The print dialog completes the output file's name from a list of the folder being typed: the
// database's folder listed there opens none of its files (the list takes types from the names).
TEST_F(ProcessoImpressaoBaseAberta, TypingTheDatabasesFolderAsThePrintersFileOpensNoneOfItsFiles) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    AbreListaAulas(frame);
    const QStringList trincos = TrincosBaseAberta(path);
    CVigiaBaseAberta vigia(path);
    bool listada = false;
    NoDialogo<QPrintDialog>([&](QPrintDialog* dlg) {
        auto* impressoras = dlg->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* ficheiro = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* lista = dlg->findChild<QFileSystemModel*>();
        ASSERT_TRUE(impressoras && ficheiro && lista);
        impressoras->setCurrentIndex(impressoras->count() - 1);
        ficheiro->clear();
        ficheiro->setFocus();
        QTest::keyClicks(ficheiro, pastaDados + QStringLiteral("/O"));
        // Typed, the folder's files come into the list one fetch after another.
        listada = EsperaQue([&] { return lista->rowCount(lista->index(pastaDados)) >= 3; });
        SaveScreen(dlg, QStringLiteral("imprimir_pasta_da_base"));
        dlg->reject();
    });
    frame->OnCommand(32791);
    EXPECT_TRUE(listada) << "the list never held the database's files";
    EXPECT_EQ(vigia.Eventos(), QStringList());
    EXPECT_EQ(TrincosBaseAberta(path), trincos);
}
