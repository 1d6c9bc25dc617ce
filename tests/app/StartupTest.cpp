/*
 * Follows the program from its settings to the main window and out again: the folders, the starts
 * that must fail, the start on a term, on an empty school or on a server, and the tab options kept
 * at exit; the about box is checked as well. Settings, path and network have to be ready before
 * Inicia or InitInstance runs. A failed start shows as a null frame or a false result, and the
 * recorder holds the boxes it raised, except where a test installs the user interface's own
 * message handler to drive the real box.
 */
#include "AppFixture.h"

#include "app/AboutDlg.h"
#include "framework/MdiTabOptions.h"
#include "framework/OrvoIcons.h"
#include "store/TabHora.h"

#include "framework/CaixaComandos.h"
#include "framework/UiMessageHandler.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Gives a marker for a label that isn't there, so a missing label never passes for an empty one:
// without a label "1084" the result is "<sem 1084>", not "".
QString TextoDe(QWidget* dlg, const char* id) {
    auto* label = dlg->findChild<QLabel*>(QString::fromLatin1(id));
    return label ? label->text() : QStringLiteral("<sem %1>").arg(QLatin1String(id));
}

TEST_F(AppTest, FoldersLoseTrailingSeparatorsAndTheAppFolderFallsBackOnTheDataFolder) {
    // AppDir is not set yet, so both folders come from this value, and both slashes at its end go.
    COrvoSettings::SetSystemValue(QStringLiteral("OrvoDir"), QStringLiteral("/srv/orvo//"));
    EXPECT_EQ(COrvo32App::PastaDados(), QStringLiteral("/srv/orvo"));
    EXPECT_EQ(COrvo32App::PastaAplicacao(), QStringLiteral("/srv/orvo"));
    // Once set, AppDir wins over OrvoDir for the application folder, and a backslash at the end is
    // dropped like a slash.
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral("/opt/orvo\\"));
    EXPECT_EQ(COrvo32App::PastaAplicacao(), QStringLiteral("/opt/orvo"));
}

TEST_F(AppTest, AnUnusableDataFolderEndsStartUpWithTheMessageAndNoWindow) {
    // A folder under a plain file can be neither used nor made, even by root.
    QFile ficheiro(dir.filePath(QStringLiteral("ficheiro")));
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    ficheiro.close();
    COrvoSettings::SetSystemValue(QStringLiteral("OrvoDir"), ficheiro.fileName() + QStringLiteral("/orvo"));
    EXPECT_EQ(Inicia(), nullptr);
    // Comparing the whole list also proves that no second box followed the first.
    ASSERT_EQ(recorder->errors, QStringList{QStringLiteral("Aplicação não foi correctamente instalada!")});
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONSTOP});
    EXPECT_EQ(app->GetMainFrame(), nullptr);
}

TEST_F(AppTest, StartsOnTheDatabaseWithTheTermInTheTitle) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(app->IsFrameCreated());
    EXPECT_EQ(app->GetPastaDados(), pastaDados);
    // This test sets no AppDir, so the application folder is the data folder.
    EXPECT_EQ(app->GetPastaAplicacao(), pastaDados);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ORVO - %1 [T1]").arg(pastaDados));
    EXPECT_FALSE(frame->IsHeartBeatRunning());
    EXPECT_TRUE(recorder->errors.isEmpty());
    SaveScreen(frame, QStringLiteral("main_modo0_epoca"));

    // A week names its term and its start.
    frame->GetTabHora()->AbreEpoca(2);
    frame->OnUpdateFrameTitle();
    EXPECT_EQ(frame->windowTitle(),
              QStringLiteral("ORVO - %1 [T1] Semana de: 05 / 03 / 2026").arg(pastaDados));
}

// Without a database the box gives the set-up tool's commands, each whole in a field of its own
// (one line, never wrapped, however long the path), ready to be copied as it stands.
TEST_F(AppTest, TheMissingDatabaseBoxShowsEachCommandWholeOnALineOfItsOwn) {
    // The spaces in the path matter: the commands expected below hold together as one argument
    // only through their quotes.
    const QString longa =
        dir.filePath(QStringLiteral("Escola Secundária de Demonstração com um nome longo/"
                                    "Ano lectivo de 2026-2027/Serviços administrativos/dados"));
    COrvoSettings::SetSystemValue(QStringLiteral("OrvoDir"), longa);
    // Takes the recorder's place so that a real box comes up; the handler kept in anterior is put
    // back once the start has ended.
    const auto anterior = CMessageHandler::Install(std::make_shared<CUiMessageHandler>());
    QStringList comandos;
    QString copiado;
    // Arranged before InitInstance, because the box is modal and the call does not return until it
    // is closed.
    NoDialogo<CCaixaComandos>([&](CCaixaComandos* caixa) {
        for (QLineEdit* campo : caixa->findChildren<QLineEdit*>(QStringLiteral("comando"))) {
            EXPECT_TRUE(campo->isReadOnly());
            comandos << campo->text();
        }
        SaveScreen(caixa, QStringLiteral("caixa_base_dados_inexistente"));
        // Ctrl+A takes the first command whole, to be copied.
        if (QLineEdit* campo = caixa->findChild<QLineEdit*>(QStringLiteral("comando"))) {
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            copiado = campo->selectedText();
        }
        caixa->accept();
    });
    app = std::make_unique<COrvo32App>();
    EXPECT_FALSE(app->InitInstance(QString()));
    CMessageHandler::Install(anterior);
    const QString base = QDir(longa).filePath(QStringLiteral("Orvo.mdb"));
    const QString demo = COrvoSettings::DemoProgram();
    // The order counts: the command with --empty comes first, then the one without it, both on the
    // same quoted database path.
    EXPECT_EQ(comandos, (QStringList{QStringLiteral("%1 --empty \"%2\"").arg(demo, base),
                                     QStringLiteral("%1 \"%2\"").arg(demo, base)}));
    EXPECT_EQ(copiado, comandos.value(0));
}

// A school begins from an empty database (the set-up tool's): it opens with no term and no box,
// and the terms form, where the school starts, is the one table open to it.
TEST_F(AppTest, AnEmptySchoolOpensWithoutAnyProblem) {
    const QString vazia = dir.filePath(QStringLiteral("vazia/Escola.mdb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(vazia).absolutePath()));
    CDatabaseSchema::CreateDatabaseFile(vazia);
    // Inicia starts on path, so it has to be changed before the call.
    path = vazia;
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(recorder->errors.isEmpty());
    EXPECT_EQ(frame->GetTabHora()->GetEpoca(), nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ORVO - %1 []").arg(QFileInfo(vazia).absolutePath()));
    // Brings the actions up to date with the rules before Activo reads them.
    frame->updateActions();
    EXPECT_TRUE(Activo(frame, 32799));
    EXPECT_FALSE(Activo(frame, 32800));
}

TEST_F(AppTest, NetworkedStartUpLogsInAndOutBeforeTheWindowLogsIn) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> tags = Tags();
    // Guards the range below: with fewer than three tags, begin() + 3 would run past the end.
    ASSERT_GE(tags.size(), 3u);
    // The first pair belongs to the start's own check of the server, the second login to the
    // window. Only three tags are compared, since more may follow.
    EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + 3),
              (std::vector<std::string>{"<LOGIN>", "<DELUSER>", "<LOGIN>"}));
    EXPECT_TRUE(app->IsMultiUtilizador());
    EXPECT_TRUE(frame->IsHeartBeatRunning());
}

TEST_F(AppTest, NetworkedWithTheServerDownOneBoxAndNoWindow) {
    EmRede();
    // A port nobody listens on.
    QTcpServer fechado;
    // With no port named the system picks a free one; closing the server then leaves a number
    // where a connection is refused.
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const int porta = fechado.serverPort();
    fechado.close();
    // Has to come after EmRede and before Inicia, so that the start meets the closed port.
    EscreveConfiguracaoRede(porta);
    EXPECT_EQ(Inicia(), nullptr);
    EXPECT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONSTOP});
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    EXPECT_FALSE(app->IsFrameCreated());
}

TEST_F(AppTest, TheTabOptionsAreWrittenAtExitAndReadAtTheNextStart) {
    ASSERT_NE(Inicia(), nullptr);
    app->GetMdiTabOptions()->ShowMDITabs = 0;
    app->ExitInstance();
    // The program object is gone before the options are loaded, so the 0 read below can only come
    // from the stored settings.
    app.reset();
    MdiTabOptions lidas;
    lidas.Load();
    EXPECT_EQ(lidas.ShowMDITabs, 0);
    EXPECT_EQ(lidas.TabsStyle, 5);

    // Nothing is written when the window was not created.
    COrvoSettings::SetUserValue(QStringLiteral("Settings/ShowMDITabs"), 1);
    // InitInstance is never called on this object, so it has no window when ExitInstance runs.
    COrvo32App semJanela;
    semJanela.ExitInstance();
    lidas.Load();
    EXPECT_EQ(lidas.ShowMDITabs, 1);
}

TEST_F(AppTest, AboutBoxShowsTheVersionsAndSairOnlyFromTheCommand) {
    // The second argument makes the splash, frameless and without its button; the first, set for
    // the other box below, brings up "Multi-Utilizador".
    CAboutDlg splash(false, true);
    splash.show();
    EXPECT_EQ(TextoDe(&splash, "1123"), QStringLiteral("ORVO "));
    EXPECT_EQ(TextoDe(&splash, "1125"), QStringLiteral("v 18.0"));
    EXPECT_EQ(TextoDe(&splash, "1108"), QStringLiteral("Versão:  18.1.6.3199"));
    // An empty text here also proves the label exists, as TextoDe would otherwise return its
    // marker.
    EXPECT_EQ(TextoDe(&splash, "1084"), QString());
    // The button is hidden, not absent; the box is shown first because isVisible is false for a
    // child of a hidden window.
    EXPECT_FALSE(splash.findChild<QPushButton*>(QStringLiteral("1"))->isVisible());
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    SaveScreen(&splash, QStringLiteral("acerca_splash"));

    CAboutDlg acerca(true, false);
    acerca.show();
    EXPECT_EQ(TextoDe(&acerca, "1084"), QStringLiteral("Multi-Utilizador"));
    auto* sair = acerca.findChild<QPushButton*>(QStringLiteral("1"));
    ASSERT_TRUE(sair->isVisible());
    EXPECT_EQ(sair->text(), QStringLiteral("Sair"));
    SaveScreen(&acerca, QStringLiteral("acerca_multi"));
    // The texts under the subtitle stay clear of the background's grid.
    const QRect grelha = COrvoIcons::GrelhaAcerca(acerca.size());
    for (const char* id : {"1108", "1084", "1"})
        EXPECT_FALSE(acerca.findChild<QWidget*>(QString::fromLatin1(id))->geometry().intersects(grelha))
            << id;
    QTest::mouseClick(sair, Qt::LeftButton);
    EXPECT_EQ(acerca.result(), QDialog::Accepted);
}

TEST_F(AppTest, TheAboutCommandRunsTheBoxWithSair) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // Set only inside the callback: if the command raised no box, the checks in there would not
    // run and this flag would stay false.
    bool visto = false;
    NoDialogo<CAboutDlg>([&](CAboutDlg* dlg) {
        auto* sair = dlg->findChild<QPushButton*>(QStringLiteral("1"));
        visto = sair && sair->isVisible();
        EXPECT_EQ(TextoDe(dlg, "1084"), QString());
        SaveScreen(dlg, QStringLiteral("acerca"));
        // Closes the modal box, which lets OnCommand return.
        QTest::mouseClick(sair, Qt::LeftButton);
    });
    frame->OnCommand(ID_APP_ABOUT);
    EXPECT_TRUE(visto);
}

} // namespace
