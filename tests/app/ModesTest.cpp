/*
 * Checks how the main frame's operation mode decides what is on screen: the toolbar, the status
 * panes, tabbed or free child windows, and the message sent to the server when networked. Tests
 * set the mode directly with SetOperationMode, or let it follow from opening and closing child
 * windows. A closed window reaches the frame through the event loop, so processEvents has to run
 * before the new state is read. The rest covers the progress bar and the two switches for toolbars
 * and floating windows.
 */
#include "AppFixture.h"
#include "TestViews.h"

#include "framework/MdiTabOptions.h"
#include "framework/OrvoListFrame.h"
#include "framework/OrvoTabFrame.h"
#include "store/TabHora.h"

#include <QMdiArea>
#include <QProgressBar>
#include <QToolBar>

namespace {

// The toolbars not hidden.
std::vector<CMainFrame::EBarra> Visiveis(CMainFrame* frame) {
    // Goes through the bars in enum order, so the result can be compared with a literal list, and
    // a list of one bar also proves that the others are hidden. isHidden looks at the bar's own
    // state, while isVisible would be false as well for a bar whose window is not shown.
    std::vector<CMainFrame::EBarra> v;
    for (int b = 0; b < CMainFrame::NumBarras; ++b)
        if (!frame->GetToolbar(static_cast<CMainFrame::EBarra>(b))->isHidden())
            v.push_back(static_cast<CMainFrame::EBarra>(b));
    return v;
}

// One flag serves the view, the title and the frame's record of open windows, so each list a test
// opens needs its own number. The frame is handed back for tests that close it themselves.
COrvoListFrame* AbreLista(CMainFrame* frame, int flag) {
    auto* moldura = new COrvoListFrame(frame);
    frame->OpenChildWindow(moldura, new CListaTeste(frame, flag), CMainFrame::ModoHorario,
                           QStringLiteral("Lista %1").arg(flag), flag);
    return moldura;
}

TEST_F(AppTest, EachModeShowsItsToolbarTabsAndStatusAndTellsTheServer) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // One row for each mode. Modes 2 and 3 show child windows as tabs, 0 and 1 as free windows,
    // and "Leitura" stands in pane 5 for modes 1 and 2 only.
    const struct {
        int modo;
        CMainFrame::EBarra barra;
        const char* pane5;
        QMdiArea::ViewMode vista;
    } casos[] = {
        {0, CMainFrame::BarraPrincipal, "", QMdiArea::SubWindowView},
        {1, CMainFrame::BarraTabelas, "Leitura", QMdiArea::SubWindowView},
        {2, CMainFrame::BarraAtribuicao, "Leitura", QMdiArea::TabbedView},
        {3, CMainFrame::BarraHorario, "", QMdiArea::TabbedView},
    };
    // The first pass has the term open that the application starts with, the second a week; the
    // same table serves both.
    for (bool semana : {false, true}) {
        if (semana)
            frame->GetTabHora()->AbreEpoca(2);
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << "modo " << c.modo << (semana ? " semana" : " época"));
            // The same message may have been sent earlier, at the start or in the first pass, so
            // the test demands one more than before and not a fixed number.
            const size_t antes = Conta("<OPTYPE>" + std::to_string(c.modo) + "/>");
            // Pane 4 is filled first, so finding it empty later shows that the change of mode
            // cleared it.
            frame->SetPaneText(4, QStringLiteral("texto"));
            frame->SetOperationMode(c.modo);
            // A week changes the toolbar of mode 0 alone, from BarraPrincipal to BarraSemana;
            // modes 1 to 3 keep the bar of their row.
            const CMainFrame::EBarra barra = semana && c.modo == 0 ? CMainFrame::BarraSemana : c.barra;
            EXPECT_EQ(Visiveis(frame), std::vector<CMainFrame::EBarra>{barra});
            EXPECT_EQ(frame->GetPaneText(5), QString::fromUtf8(c.pane5));
            EXPECT_EQ(frame->GetPaneText(4), QString());
            EXPECT_EQ(frame->GetMdiArea()->viewMode(), c.vista);
            EXPECT_EQ(frame->GetOperationMode(), c.modo);
            EXPECT_EQ(Conta("<OPTYPE>" + std::to_string(c.modo) + "/>"), antes + 1);
            SaveScreen(frame, QStringLiteral("main_modo%1_%2").arg(c.modo).arg(semana ? "semana" : "epoca"));
        }
    }
}

TEST_F(AppTest, TheLastChildWindowToCloseReturnsToModeZero) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    COrvoListFrame* listas[3] = {AbreLista(frame, 32797), AbreLista(frame, 32963), AbreLista(frame, 32772)};
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    EXPECT_EQ(frame->GetChildCount(), 3);
    EXPECT_EQ(frame->GetMenuBarId(), 288);
    SaveScreen(frame, QStringLiteral("main_tres_listas"));

    listas[0]->close();
    listas[1]->close();
    // Delivers both closings at once: the count falls from 3 to 1, and the list still open holds
    // the mode.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    EXPECT_EQ(frame->GetChildCount(), 1);
    EXPECT_FALSE(frame->IsOpenFlag(32797));
    EXPECT_TRUE(frame->IsOpenFlag(32772));

    listas[2]->close();
    // The window tells the frame through a queued signal.
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoNenhum);
    EXPECT_EQ(frame->GetChildCount(), 0);
    EXPECT_EQ(Visiveis(frame), std::vector<CMainFrame::EBarra>{CMainFrame::BarraPrincipal});
    EXPECT_EQ(frame->GetMenuBarId(), 128);
}

// The form asks for ModoTabela, but a list already holds ModoHorario and the mode stays. The menu
// bar follows the active window instead, so it is 130, the bar of table forms.
TEST_F(AppTest, OpeningWithAWindowActiveKeepsTheMode) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    AbreLista(frame, 32797);
    auto* forma = new COrvoTabFrame(frame);
    frame->OpenChildWindow(forma, new CListaTeste(frame, 32801), CMainFrame::ModoTabela,
                           QStringLiteral("Sala"), 32801);
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    EXPECT_EQ(frame->GetChildCount(), 2);
    EXPECT_EQ(frame->GetMenuBarId(), 130);
}

TEST_F(AppTest, FechaTudoClosesEveryListClearsTheFlagsAndEndsInModeZero) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    for (int flag : {32797, 32963, 32772})
        AbreLista(frame, flag);
    // Asserted, as the rest of the test has no meaning if the command is not available. At the
    // end, with no child left, it must be disabled again.
    ASSERT_TRUE(Activo(frame, ID_FECHA_TUDO));
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    for (int flag : {32797, 32963, 32772})
        EXPECT_FALSE(frame->IsOpenFlag(flag)) << flag;
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoNenhum);
    EXPECT_EQ(frame->GetChildCount(), 0);
    EXPECT_EQ(Visiveis(frame), std::vector<CMainFrame::EBarra>{CMainFrame::BarraPrincipal});
    EXPECT_FALSE(Activo(frame, ID_FECHA_TUDO));
}

TEST_F(AppTest, ProgressNeverMovesBack) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->SetExportando(true);
    EXPECT_TRUE(frame->GetProgressBar()->isVisible());
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral("Exportar horários: "));
    std::vector<int> vistos;
    // 20 is lower than the 30 already shown and is ignored, so the bar reads 30, 30 and then 50.
    for (int p : {30, 20, 50}) {
        emit frame->progress(p);
        // Lets a queued delivery of the signal arrive before the value is read.
        QCoreApplication::processEvents();
        vistos.push_back(frame->GetProgressBar()->value());
    }
    EXPECT_EQ(vistos, (std::vector<int>{30, 30, 50}));
    frame->SetExportando(false);
    EXPECT_FALSE(frame->GetProgressBar()->isVisible());
    EXPECT_EQ(frame->GetPaneText(1), QStringLiteral(" "));
}

TEST_F(AppTest, ToolbarCommandHidesEveryToolbarAndShowsTheModesAgain) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    QAction* barra = frame->GetRegistry()->Action(ID_BARRA_FERRAMENTAS);
    EXPECT_TRUE(barra->isChecked());
    frame->OnCommand(ID_BARRA_FERRAMENTAS);
    EXPECT_TRUE(Visiveis(frame).empty());
    EXPECT_FALSE(barra->isChecked());
    frame->SetOperationMode(CMainFrame::ModoTabela);
    // Two commands in a row end with the toolbar shown, so the change of mode has brought it back:
    // the first hides it and the second shows it. What returns is the bar of the new mode, not the
    // one hidden at the start.
    frame->OnCommand(ID_BARRA_FERRAMENTAS);
    frame->OnCommand(ID_BARRA_FERRAMENTAS);
    EXPECT_EQ(Visiveis(frame), std::vector<CMainFrame::EBarra>{CMainFrame::BarraTabelas});
    EXPECT_TRUE(barra->isChecked());
}

TEST_F(AppTest, FloatingModeSwitchesTheTabModeAndIsKeptForTheNextModes) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    AbreLista(frame, 32797);
    AbreLista(frame, 32963);
    EXPECT_EQ(frame->GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    // Arranging applies to free windows, so cascade is disabled under tabs and enabled once the
    // windows float.
    EXPECT_FALSE(Activo(frame, ID_WINDOW_CASCADE));
    frame->OnCommand(ID_MODO_FLUTUANTE);
    EXPECT_EQ(app->GetMdiTabOptions()->ShowMDITabs, 0);
    EXPECT_EQ(frame->GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
    EXPECT_TRUE(frame->GetRegistry()->Action(ID_MODO_FLUTUANTE)->isChecked());
    EXPECT_TRUE(Activo(frame, ID_WINDOW_CASCADE));
    EXPECT_TRUE(Activo(frame, ID_WINDOW_TILE_HORZ));
    frame->OnCommand(ID_WINDOW_TILE_HORZ);
    SaveScreen(frame, QStringLiteral("main_flutuante"));
    // ModoHorario shows tabs by default. Setting it again while ShowMDITabs is 0 must leave the
    // windows free, so the mode has to respect the option.
    frame->SetOperationMode(CMainFrame::ModoHorario);
    EXPECT_EQ(frame->GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
    frame->OnCommand(ID_MODO_FLUTUANTE);
    EXPECT_EQ(app->GetMdiTabOptions()->ShowMDITabs, 2);
    EXPECT_EQ(frame->GetMdiArea()->viewMode(), QMdiArea::TabbedView);
}

} // namespace
