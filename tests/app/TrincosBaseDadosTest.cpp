// A commit stays committed whatever file dialog the user opened. Each file dialog and chooser of
// the program is shown on the database's folder and closed, then another program opens and
// closes the database (as the sqlite3 tool, a backup or a second copy of ORVO would): the
// write-ahead log is still there and a change committed afterwards is read by a fresh
// connection; on a shared database (rollback journal) no second writer gets in; and a change
// committed after the dialog survives the program's kill.
//
// The database is named "escola.db", a name that tells the dialog's list nothing of the file's
// type; the "-wal" and "-shm" files beside any database are named so too.
#include "AppFixture.h"
#include "ProcessoAuxiliar.h"

#include "app/MainFrameBaseDados.h"
#include "app/MainFrameImportaPlataformas.h"
#include "app/OrvoApplication.h"
#include "framework/UiFileChooser.h"
#include "interchangeui/ImportFicheirosPage.h"
#include "interchangeui/ImportWizard.h"
#include "platform/FileChooser.h"
#include "support/NomeCaso.h"
#include "support/OutraLigacao.h"
#include "termsetup/DlgEpoca.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

namespace {

const QString kTituloDepois = QStringLiteral("Sétimo A, gravado depois do diálogo");
const QString kTituloIntruso = QStringLiteral("Sétimo A, de outro programa");
const char* const kLeTitulo = "SELECT Titulo FROM Turmas WHERE Sigla='7A'";

// How the dialog is closed: cancelled, accepted on the folder it shows (a folder picker) or
// accepted with a file of that name in it.
struct SFecho {
    enum { Cancela, Pasta, Ficheiro } modo = Cancela;
    QString nome;
};

// Shows the folder in the file dialog in its detailed list, waits until the list holds the
// folder's entries (their icons and types are looked up as they come in) and closes the dialog.
// False when the list never came.
bool FechaNaPasta(QFileDialog* dlg, const QString& pasta, const SFecho& fecho, const QString& foto) {
    dlg->setViewMode(QFileDialog::Detail);
    dlg->setDirectory(pasta);
    auto* modelo = dlg->findChild<QFileSystemModel*>();
    // The folder holds a subfolder, which every dialog lists, folder pickers included.
    const bool listada = modelo && EsperaQue([&] { return modelo->rowCount(modelo->index(pasta)) > 0; });
    // The list takes the rows in (the picture lays it out in any case).
    QCoreApplication::processEvents();
    if (!foto.isEmpty())
        SaveScreen(dlg, foto);
    if (fecho.modo == SFecho::Cancela) {
        dlg->reject();
    } else {
        if (fecho.modo == SFecho::Ficheiro)
            // Typed, as the user does (selectFile leaves alone the name field that has the focus).
            dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(fecho.nome);
        static_cast<QDialog*>(dlg)->accept();
    }
    return listada;
}

// The program on the file, as its user has it: it shows the INOVAR export's dialog on the
// file's folder and cancels it, says "dialogo", waits for a line on its input, changes class
// 7A's title through its own connection, says "gravado" and waits to be killed.
int ProgramaAteSerMorto(int argc, char** argv, const QString& configuracao, const QString& ficheiro) {
    COrvoApplication aplicacao(argc, argv);
    COrvoSettings::SetConfigRoot(configuracao);
    ScopedMessageRecorder caixas;
    const auto escolha = CFileChooser::Install(std::make_shared<CUiFileChooser>());
    COrvo32App orvo;
    if (!orvo.InitInstance(ficheiro))
        return 3;
    CMainFrame* frame = orvo.GetMainFrame();
    bool listada = false;
    NoDialogo<QFileDialog>([&](QFileDialog* dlg) {
        listada = FechaNaPasta(dlg, QFileInfo(ficheiro).absolutePath(), SFecho{}, QString());
    });
    frame->OnCommand(111);
    if (!listada)
        return 4;
    std::puts("dialogo");
    std::fflush(stdout);
    return GravaQuandoPedidoAteSerMorto(frame, kTituloDepois);
}

// The school of the window tests in "escola.db", beside a subfolder, with the program's own
// save-as dialog.
class TrincosApp : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        db.reset();
        const QString escola = QDir(pastaDados).filePath(QStringLiteral("escola.db"));
        ASSERT_TRUE(QFile::rename(path, escola));
        path = escola;
        db = std::make_unique<CADODatabase>();
        db->Open(path);
        ASSERT_TRUE(QDir(pastaDados).mkdir(QStringLiteral("exportacoes")));
        escolhaAnterior = CFileChooser::Install(std::make_shared<CUiFileChooser>());
    }
    void TearDown() override {
        MainFrameImportaPlataformas::SetCorreAssistente(nullptr);
        CFileChooser::Install(escolhaAnterior);
        AppTest::TearDown();
    }

    // Another program's connection runs the statements on the database and closes it.
    QStringList Outra(const char* sql) const { return OutroProgramaNaBase(path, sql); }
    bool TemWal() const { return QFileInfo::exists(path + QStringLiteral("-wal")); }

    // Closes the next file dialog on the database's folder as said; the command that shows it
    // then runs.
    void NoDialogoDeFicheiros(const SFecho& fecho, const QString& foto) {
        NoDialogo<QFileDialog>([this, fecho, foto](QFileDialog* dlg) {
            EXPECT_TRUE(FechaNaPasta(dlg, pastaDados, fecho, foto)) << "the dialog never listed the folder";
            dialogos++;
        });
    }

    std::shared_ptr<CFileChooser> escolhaAnterior;
    int dialogos = 0;
};

// One dialog or chooser of the program: how its command shows it, and how it is closed.
struct SDialogo {
    const char* nome;
    std::function<void(CMainFrame*)> abre;
    SFecho fecho;
    // The file the command writes beside the database once the dialog is accepted.
    const char* escrito = nullptr;
};

void PrintTo(const SDialogo& caso, std::ostream* os) {
    *os << caso.nome;
}

class ProcessoDialogoFicheiros : public TrincosApp, public ::testing::WithParamInterface<SDialogo> {};

// A report list ("Aulas por Atribuir"), the active window.
void AbreLista(CMainFrame* frame) {
    frame->OnCommand(32797);
    QCoreApplication::processEvents();
}

// The print dialog's own file dialog, for the file a printer to a file writes: the PDF printer
// chosen and its "..." pressed; then the print dialog is cancelled.
void EscolheFicheiroDaImpressao(QPrintDialog* dlg) {
    if (auto* impressoras = dlg->findChild<QComboBox*>(QStringLiteral("printers")))
        impressoras->setCurrentIndex(impressoras->count() - 1);
    auto* procurar = dlg->findChild<QToolButton*>(QStringLiteral("fileBrowser"));
    EXPECT_NE(procurar, nullptr);
    if (procurar)
        procurar->click();
    dlg->reject();
}

std::vector<SDialogo> Dialogos() {
    return {
        {"Exportar para INOVAR", [](CMainFrame* frame) { frame->OnCommand(111); }, {}},
        {"Exportar lista CSV",
         [](CMainFrame* frame) {
             AbreLista(frame);
             frame->OnCommand(32935);
         },
         {SFecho::Ficheiro, QStringLiteral("lista.csv")},
         "lista.csv"},
        {"Exportar horario da turma",
         [](CMainFrame* frame) {
             frame->ShowHorarioTurma(frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A")), true);
             QCoreApplication::processEvents();
             frame->OnCommand(32946);
         },
         {SFecho::Ficheiro, QStringLiteral("7A.txt")}},
        {"Exportar para GIAE pasta", [](CMainFrame* frame) { frame->OnCommand(33042); }, {SFecho::Pasta, {}}},
        {"Copiar Base Dados",
         [](CMainFrame* frame) {
             NoDialogo<CDlgEpoca>([](CDlgEpoca* dlg) {
                 dlg->GetLista()->topLevelItem(0)->setSelected(true);
                 dlg->accept();
             });
             frame->OnCommand(MainFrameBaseDados::ID_COPIAR_BASE_DADOS);
         },
         {SFecho::Ficheiro, QStringLiteral("copia")},
         "copia.mdb"},
        {"Ler Base Dados",
         [](CMainFrame* frame) { frame->OnCommand(MainFrameBaseDados::ID_LER_BASE_DADOS); },
         {}},
        {"Importar NONIO Procurar",
         [](CMainFrame* frame) {
             MainFrameImportaPlataformas::SetCorreAssistente([](CImportWizard* wizard) {
                 auto* pagina = wizard->findChild<CImportFicheirosPage*>();
                 EXPECT_NE(pagina, nullptr);
                 if (pagina)
                     pagina->findChild<QPushButton*>(QStringLiteral("1041"))->click();
                 return false;
             });
             frame->OnCommand(MainFrameImportaPlataformas::ID_IMPORTAR_NONIO);
         },
         {}},
        {"Imprimir lista ficheiro de saida",
         [](CMainFrame* frame) {
             AbreLista(frame);
             NoDialogo<QPrintDialog>(EscolheFicheiroDaImpressao);
             frame->OnCommand(32791);
         },
         {}},
    };
}

} // namespace

std::optional<int> ProcessoAuxiliar(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--ligacao") == 0)
        return LigacaoDeOutroPrograma(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--programa") == 0)
        return ProgramaAteSerMorto(argc, argv, QString::fromLocal8Bit(argv[2]),
                                   QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--detentor") == 0)
        return ProgramaDetentor(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--impressao") == 0)
        return ProgramaQueImprime(argc, argv, QString::fromLocal8Bit(argv[2]),
                                  QString::fromLocal8Bit(argv[3]));
    return std::nullopt;
}

QStringList OutroProgramaNaBase(const QString& ficheiro, const char* sql) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--ligacao"), ficheiro, QString::fromUtf8(sql)});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray LinhaDoPrograma(QProcess& programa, const QByteArray& inicio) {
    for (;;) {
        while (!programa.canReadLine())
            if (!programa.waitForReadyRead(60000))
                return QByteArray();
        const QByteArray linha = programa.readLine().trimmed();
        if (linha.startsWith(inicio))
            return linha;
    }
}

int GravaQuandoPedidoAteSerMorto(CMainFrame* frame, const QString& titulo) {
    char linha[16];
    if (!std::fgets(linha, sizeof linha, stdin))
        return 5;
    frame->GetTabHora()->GetDatabase()->Execute(QStringLiteral("UPDATE Turmas SET Titulo=? WHERE Sigla='7A'"),
                                                {titulo});
    std::puts("gravado");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

TEST_P(ProcessoDialogoFicheiros, AfterTheDialogAnotherConnectionLeavesTheLogAndACommitIsSeen) {
    const SDialogo& caso = GetParam();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(TemWal()) << "the program holds the database in WAL mode";
    const QString linha = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    NoDialogoDeFicheiros(caso.fecho, QStringLiteral("dlg_ficheiros_") + linha.section(QLatin1Char('/'), 1));
    caso.abre(frame);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogos, 1) << "the command showed its file dialog";
    if (caso.escrito) {
        EXPECT_TRUE(QFileInfo::exists(QDir(pastaDados).filePath(QLatin1String(caso.escrito))));
    }

    EXPECT_EQ(Outra("SELECT count(*) FROM Turmas"), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(TemWal()) << "another connection's close left the write-ahead log in place";
    frame->GetTabHora()->GetDatabase()->Execute(QStringLiteral("UPDATE Turmas SET Titulo=? WHERE Sigla='7A'"),
                                                {kTituloDepois});
    EXPECT_EQ(Outra(kLeTitulo), QStringList{kTituloDepois}) << "a fresh connection reads the commit";
}

INSTANTIATE_TEST_SUITE_P(ProcessoTrincos, ProcessoDialogoFicheiros, ::testing::ValuesIn(Dialogos()),
                         NomeCaso());

class ProcessoTrincosBaseDados : public TrincosApp {};

// A shared database (the rollback journal of several users): while the program writes, a
// dialog on the folder leaves it its lock, and another program's writer is refused.
TEST_F(ProcessoTrincosBaseDados, OnASharedDatabaseNoSecondWriterGetsInAfterADialog) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    CADODatabase* base = frame->GetTabHora()->GetDatabase();
    ASSERT_EQ(base->GetFileJournalMode(), QStringLiteral("delete"));
    base->BeginTrans();
    base->Execute(QStringLiteral("UPDATE Turmas SET Titulo=? WHERE Sigla='7A'"), {kTituloDepois});
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));
    NoDialogoDeFicheiros({}, QString());
    frame->OnCommand(111);
    ASSERT_EQ(dialogos, 1);

    const QString escrita =
        QStringLiteral("BEGIN IMMEDIATE; UPDATE Turmas SET Titulo='%1' WHERE Sigla='7A'; COMMIT")
            .arg(kTituloIntruso);
    EXPECT_EQ(Outra(escrita.toUtf8().constData()), QStringList{QStringLiteral("erro %1").arg(SQLITE_BUSY)})
        << "the program's write lock holds";
    base->CommitTrans();
    EXPECT_EQ(Outra(kLeTitulo), QStringList{kTituloDepois});
}

// The program, run as its own process, shows a dialog on the folder; another program opens and
// closes the database; the program commits a change and is killed (SIGKILL): the change is in
// the database.
TEST_F(ProcessoTrincosBaseDados, ACommitAfterADialogSurvivesTheProgramsKill) {
    db.reset();
    QProcess programa;
    programa.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--programa"), dir.filePath(QStringLiteral("settings")), path});
    ASSERT_EQ(LinhaDoPrograma(programa, "dialogo"), QByteArray("dialogo"))
        << programa.readAllStandardError().toStdString();
    EXPECT_EQ(Outra("SELECT count(*) FROM Turmas"), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(TemWal());
    programa.write("grava\n");
    ASSERT_EQ(LinhaDoPrograma(programa, "gravado"), QByteArray("gravado"));
    programa.kill();
    ASSERT_TRUE(programa.waitForFinished(10000));
    EXPECT_EQ(programa.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Outra(kLeTitulo), QStringList{kTituloDepois});
}
