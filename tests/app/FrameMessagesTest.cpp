/*
 * Drives the main window through its commands, its signals and its closing, and checks what the
 * user would see or be asked. The tests start the frame with Inicia, act on it, and read the
 * fixture's recorder, which gathers errors, icons and questions and supplies the answer to a
 * question. The recorder adds up within a test, so expected counts include earlier boxes unless a
 * list is cleared. After openHorario and itemExported the event loop is pumped before a result is
 * expected.
 */
#include "AppFixture.h"
#include "TestViews.h"

#include "model/TurmaHorario.h"
#include "session/Link.h"
#include "store/TabHora.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

TEST_F(AppTest, UndoTakesBackAndDeletesOnlyTheLastRecord) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(Activo(frame, ID_ANULAR));
    std::vector<int> desfeitos, apagados;
    // The frame takes raw pointers and deletes the records itself, which apagados shows. The
    // records keep the addresses of both vectors, so the stack has to be emptied before this
    // test's locals go away; ClearCmdHorario below does that.
    for (int n = 1; n <= 3; ++n)
        frame->AddCmdHorario(new CRegistoTeste(n, &desfeitos, &apagados));
    EXPECT_TRUE(Activo(frame, ID_ANULAR));
    frame->OnCommand(ID_ANULAR);
    EXPECT_EQ(desfeitos, std::vector<int>{3});
    EXPECT_EQ(apagados, std::vector<int>{3});
    EXPECT_EQ(frame->GetCmdHorario().size(), 2u);

    // The store's lesson operations reach the same stack.
    ASSERT_EQ(frame->GetTabHora()->GetFrame(), frame);
    frame->GetTabHora()->AddCmdHorario(std::make_unique<CRegistoTeste>(4, &desfeitos, &apagados));
    EXPECT_EQ(frame->GetCmdHorario().size(), 3u);

    frame->ClearCmdHorario();
    // The 3 comes from the undo. Clearing then deletes the rest oldest first, 1, 2 and 4, and
    // undoes none of them, so desfeitos still holds only 3 at the end.
    EXPECT_EQ(apagados, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_FALSE(Activo(frame, ID_ANULAR));
    // Sent although the command is disabled: with an empty stack it must do nothing.
    frame->OnCommand(ID_ANULAR);
    EXPECT_EQ(desfeitos, std::vector<int>{3});
}

TEST_F(AppTest, AClassAnotherUserHoldsIsNotOpened) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TurmaHorario* turma = frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A"));
    ASSERT_NE(turma, nullptr);
    // Nobody holds it: no warning (the class window opens once its template has makers).
    emit frame->openHorario(CMainFrame::AbreTurma, {turma});
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder->errors.isEmpty());

    // A second link on the same data folder plays the other user. It stays in scope until the end
    // of the test, past the second attempt to open the class.
    CLink outro(pastaDados, 18, pastaDados);
    const QStringList turmas{QStringLiteral("7A")};
    ASSERT_TRUE(outro.SetClassEdit(&turmas, 1));
    emit frame->openHorario(CMainFrame::AbreTurma, {turma});
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral(
                  "Outro utilizador impede que se possa selecionar o(s) horário(s) pretendido(s)!")});
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONWARNING});
    // At least two, one for each of the two attempts to open 7A: the holder is asked for again and
    // not remembered from the first time.
    EXPECT_GE(Conta("<CLASSUSERS><E>1/><T>7A/>/>"), 2u);
}

TEST_F(AppTest, AnExportedTimetableLosesItsChangedMark) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    TurmaHorario* turma = frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A"));
    ASSERT_NE(turma, nullptr);
    turma->SetAlterado(true);
    QString codigo;
    turma->GetCodigo(codigo);
    emit frame->itemExported(codigo, turma->GetCodigoTipo());
    // Still marked right after the emit: the signal is handled from the event loop, so the mark
    // goes only once processEvents has run.
    EXPECT_TRUE(turma->IsAlterado());
    QCoreApplication::processEvents();
    EXPECT_FALSE(turma->IsAlterado());
}

TEST_F(AppTest, HelpOpensTheContentsAndTheDefaultTopic) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    QList<QUrl> abertos;
    // The opener belongs to the class, not to one frame, and this one refers to the local list
    // abertos. It must be taken out again before the list goes out of scope, or a later help
    // command would write to a dead object.
    CMainFrame::SetUrlOpener([&](const QUrl& url) {
        abertos << url;
        return true;
    });
    frame->OnCommand(ID_AJUDA_INDICE);
    frame->OnCommand(ID_AJUDA_USAR);
    CMainFrame::SetUrlOpener(nullptr);
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_TRUE(abertos[0].isLocalFile());
    EXPECT_TRUE(abertos[0].toLocalFile().endsWith(QStringLiteral("/help/index.html")));
    EXPECT_TRUE(QFileInfo::exists(abertos[0].toLocalFile()));
    EXPECT_TRUE(abertos[1].toLocalFile().endsWith(QStringLiteral("/help/ajuda.html")));
    EXPECT_TRUE(QFileInfo::exists(abertos[1].toLocalFile()));

    // No program to open the page: a box says so and where the page is.
    CMainFrame::SetUrlOpener([](const QUrl&) { return false; });
    // Drops whatever was recorded so far, so that the single error expected below can only come
    // from the failed opening.
    recorder->errors.clear();
    frame->OnCommand(ID_AJUDA_INDICE);
    CMainFrame::SetUrlOpener(nullptr);
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].startsWith(QStringLiteral("Não foi possível abrir a página de ajuda")));
    EXPECT_TRUE(recorder->errors[0].contains(QDir::toNativeSeparators(abertos[0].toLocalFile())));

    // Every menu of the main window has a page, linked from the index, that names each command.
    QFile indice(abertos[0].toLocalFile());
    ASSERT_TRUE(indice.open(QIODevice::ReadOnly));
    const QString textoIndice = QString::fromUtf8(indice.readAll());
    const QDir pasta = QFileInfo(indice).dir();
    // How a school begins, from the empty database on.
    EXPECT_TRUE(textoIndice.contains(QStringLiteral("href=\"comecar.html\"")));
    QFile comecar(pasta.filePath(QStringLiteral("comecar.html")));
    ASSERT_TRUE(comecar.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(comecar.readAll()).contains(QStringLiteral("orvo-demo --empty")));
    for (QAction* menu : frame->menuBar()->actions()) {
        // An action placed directly on the menu bar has no submenu, and so no page to look for.
        if (!menu->menu())
            continue;
        const QString titulo = menu->text().remove(QLatin1Char('&'));
        SCOPED_TRACE(titulo.toStdString());
        QString pagina;
        // Finds the menu's page by its heading, not by its file name. With two pages of the same
        // heading the last one read would be used; with none, pagina stays empty and the assertion
        // after the loop stops the test.
        for (const QString& nome : pasta.entryList({QStringLiteral("*.html")})) {
            QFile f(pasta.filePath(nome));
            if (f.open(QIODevice::ReadOnly) &&
                QString::fromUtf8(f.readAll()).contains(QStringLiteral("<h1>%1</h1>").arg(titulo)))
                pagina = nome;
        }
        ASSERT_FALSE(pagina.isEmpty());
        EXPECT_TRUE(textoIndice.contains(QStringLiteral("href=\"%1\"").arg(pagina)));
        QFile f(pasta.filePath(pagina));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        // Announces the menu without showing it, so that entries filled in or renamed on opening
        // are in place before they are read.
        emit menu->menu()->aboutToShow();
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator())
                continue;
            // Reduces the entry to the name the page shows: "&Abrir...\tCtrl+A" becomes
            // "Abrir...", without the mnemonic mark and the shortcut after the tab. The text is a
            // copy, so the menu keeps its own.
            const QString nome =
                item->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).trimmed();
            EXPECT_TRUE(texto.contains(QStringLiteral("<b>%1</b>").arg(nome))) << nome.toStdString();
        }
    }
}

TEST_F(AppTest, ClosingTheWindowAsksForEveryChangedDocumentAndCancelKeepsIt) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    CDocTemplate* tmpl = app->GetTemplate(6);
    ASSERT_NE(tmpl, nullptr);
    // Gives the template its two makers, one for the document and one for its view, so that a
    // document and its windows can be created here without a real list behind them.
    tmpl->SetFabricas([](CDocTemplate* t) { return new COrvoDoc(t); },
                      [frame](COrvoDoc*) { return new CListaTeste(frame, 0, QStringLiteral("Mapa")); });
    COrvoDoc* doc = tmpl->CreateNewDocument();
    doc->SetTitle(QStringLiteral("Mapa dos docentes"));
    ASSERT_NE(frame->OpenDocumentFrame(doc), nullptr);
    // A second window on the same document: closing it alone asks nothing.
    COrvoChildFrame* segunda = frame->OpenDocumentFrame(doc);
    // Marked as changed before the second window closes, so the missing question shows that the
    // other open view is what counts, not a clean document.
    doc->SetModifiedFlag(true);
    segunda->close();
    EXPECT_TRUE(recorder->questions.isEmpty());
    EXPECT_EQ(doc->GetViews().size(), 1u);

    recorder->answer = IDCANCEL;
    // Cancelling the question refuses the whole close: close() returns false and the document's
    // window stays.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(recorder->questions,
              QStringList{QStringLiteral("Mapa dos docentes foi modificado.\nQuer gravar ?")});
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);

    recorder->answer = IDNO;
    EXPECT_TRUE(frame->close());
    // Two in total: the cancelled question is still in the record and the second close has asked
    // again.
    EXPECT_EQ(recorder->questions.size(), 2);
}

} // namespace
