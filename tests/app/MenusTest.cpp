/*
 * Starts the application and checks its menu bar and popups: which titles stand in which order,
 * which command ids a popup holds, and how both change with the open term, the network and the
 * active child window. A test gets the frame from Inicia, opens a popup through Abre and compares
 * the list of ids that comes back, where 0 is a separator and -1 a submenu. Several popups are
 * opened twice and only the second list is compared, so an item added at each opening would show
 * up as a repeat.
 */
#include "AppFixture.h"
#include "TestViews.h"

#include "framework/CommandRegistry.h"
#include "framework/OrvoAtribFrame.h"
#include "framework/OrvoListFrame.h"
#include "framework/OrvoTabFrame.h"
#include "store/TabHora.h"

#include <QMdiArea>
#include <QMenuBar>

#include <algorithm>

namespace {

// Tells absence (0) from presence (1) and from a repeated item (2 or more). std::count gives a
// signed number, so the cast lets it be compared with unsigned literals such as 1u.
size_t Vezes(const std::vector<int>& itens, int id) {
    return static_cast<size_t>(std::count(itens.begin(), itens.end(), id));
}

// Asks the bar again at each call, because opening or closing a child window can swap its
// contents. The titles come in bar order and keep their & accelerator marks, so the expected lists
// must carry them too.
QStringList Titulos(CMainFrame* frame) {
    QStringList t;
    for (QAction* a : frame->menuBar()->actions())
        t << a->text();
    return t;
}

TEST_F(AppTest, TheMainMenusStandInTheOrderOfTheCommandTables) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Titulos(frame), (QStringList{"É&poca", "&Otimização", "&Horário", "&Tabela", "&Atribuição",
                                           "&Relatório", "&Ferramentas", "&Janela", "Aj&uda"}));
    // The counter numbers the pictures in bar order, and the & is taken out of the title for the
    // picture's name: a first popup titled "É&poca" gives menu_principal_1_Época.
    int n = 0;
    for (QMenu* popup : frame->Menus(128)) {
        Abre(popup);
        FotoMenu(
            popup,
            QStringLiteral("menu_principal_%1_%2").arg(++n).arg(popup->title().remove(QLatin1Char('&'))));
    }
    // This test opens no child window, so the exact list also shows that no window entry has been
    // added.
    EXPECT_EQ(Abre(frame->Popup(QStringLiteral("&Janela"))),
              (std::vector<int>{57650, 57652, 0, 32947, 32961}));
}

// The same popup object is used for the term and then for a week, so the test shows that the
// term's items are taken out again and not only put in once.
TEST_F(AppTest, TheTermItemsStandOnceAfterGravarAndNotForAWeek) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    QMenu* epoca = frame->Popup(QStringLiteral("É&poca"));
    Abre(epoca);
    const std::vector<int> itens = Abre(epoca);
    const std::vector<int> esperado = {32834, 32819, 32818, 32815, 114, 32835, 32820, 0, 32771, 0, 57665};
    EXPECT_EQ(itens, esperado);
    // Position 2 holds 32818 in the list just compared, which ties this text to that id.
    EXPECT_EQ(epoca->actions().at(2)->text(), QStringLiteral("Gra&var como..."));
    FotoMenu(epoca, QStringLiteral("menu_epoca"));

    frame->GetTabHora()->AbreEpoca(2);
    const std::vector<int> semana = Abre(epoca);
    for (int id : {32818, 32815, 114, 32835})
        EXPECT_EQ(Vezes(semana, id), 0u) << id;
    // Taking 32818, 32815, 114 and 32835 out of the eleven entries of the term leaves these seven,
    // in unchanged order.
    EXPECT_EQ(semana, (std::vector<int>{32834, 32819, 32820, 0, 32771, 0, 57665}));
    FotoMenu(epoca, QStringLiteral("menu_epoca_semana"));
}

// The status bar shows a command's prompt up to its line break; the toolbar's tip is the rest, or
// the menu text without its accelerator when there is none.
TEST_F(AppTest, TheTermItemsCarryTheirStatusAndToolbarTexts) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    struct Caso {
        int id;
        const char* estado;
        const char* dica;
    };
    const Caso casos[] = {
        {32834, "Abre outra época ou semana", "Abrir Época"},
        {114, "Junta dados duma época com a mesma definição de horário na época corrente", "Juntar Épocas"},
        {32944, "Otimização iterativa das aulas de todos os horários", "Iterativa"},
    };
    for (const Caso& c : casos) {
        const QAction* a = frame->GetRegistry()->Action(c.id);
        // The table holds plain bytes, so accented texts compare equal only after fromUtf8. The id
        // is streamed to name the row that fails.
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.estado)) << c.id;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.dica)) << c.id;
    }
}

TEST_F(AppTest, OptimisationEndsWithASeparatorAndTheResearchItemsOnce) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    QMenu* otimizacao = frame->Popup(QStringLiteral("&Otimização"));
    Abre(otimizacao);
    const std::vector<int> itens = Abre(otimizacao);
    // Stops the test on a shorter list, since end() - 4 below would then point before its
    // beginning.
    ASSERT_GE(itens.size(), 4u);
    EXPECT_EQ(std::vector<int>(itens.end() - 4, itens.end()), (std::vector<int>{0, 33031, 33030, 33032}));
    // The tail alone would not reveal a second copy further up, so each id is also counted over
    // the whole popup.
    for (int id : {33031, 33030, 33032})
        EXPECT_EQ(Vezes(itens, id), 1u);
    FotoMenu(otimizacao, QStringLiteral("menu_otimizacao"));
}

// Runs the application twice: first alone, where the users item must be missing, then after
// EmRede, where it stands third with the separator counted.
TEST_F(AppTest, UsersIsTheThirdHelpItemOnlyNetworked) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Vezes(Abre(frame->Popup(QStringLiteral("Aj&uda"))), ID_UTILIZADORES), 0u);
    // The first application ends before the second starts; frame must not be used again until
    // Inicia has given a new one.
    app.reset();

    EmRede();
    frame = Inicia();
    ASSERT_NE(frame, nullptr);
    QMenu* ajuda = frame->Popup(QStringLiteral("Aj&uda"));
    Abre(ajuda);
    const std::vector<int> itens = Abre(ajuda);
    EXPECT_EQ(itens, (std::vector<int>{32817, 0, ID_UTILIZADORES, 57664}));
    FotoMenu(ajuda, QStringLiteral("menu_ajuda_rede"));
}

// Walks down from the tools popup into its submenus for a term that has weeks, then opens other
// terms in the same frame and expects plain commands where the submenus stood.
TEST_F(AppTest, ATermWithWeeksGetsTermAndCalendarSubmenus) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    QMenu* ferramentas = frame->Popup(QStringLiteral("&Ferramentas"));
    Abre(ferramentas);
    const std::vector<int> itens = Abre(ferramentas);
    EXPECT_EQ(itens, (std::vector<int>{-1, -1, 0, 33003, 33034, 0, 32966, 32968, 33041, 33042, 111, 113, -1,
                                       121, -1, 33033}));
    QMenu* imprimir = ferramentas->actions().at(0)->menu();
    const std::vector<int> impressao = Abre(imprimir);
    EXPECT_EQ(impressao, (std::vector<int>{-1, -1, -1}));
    QMenu* turmas = imprimir->actions().at(0)->menu();
    EXPECT_EQ(turmas->title(), QStringLiteral("Turmas..."));
    EXPECT_EQ(Itens(turmas), (std::vector<int>{32824, 33185}));
    EXPECT_EQ(turmas->actions().at(0)->text(), QStringLiteral("É&poca"));
    EXPECT_EQ(turmas->actions().at(1)->text(), QStringLiteral("&Calendário"));
    QMenu* exportar = ferramentas->actions().at(1)->menu();
    Abre(exportar);
    EXPECT_EQ(Itens(exportar->actions().at(2)->menu()), (std::vector<int>{32982, 33192}));
    // Separators are actions as well, so positions match the list above: index 14 is its last -1.
    QMenu* nonio = ferramentas->actions().at(14)->menu();
    EXPECT_EQ(Itens(nonio), (std::vector<int>{33193, 33194}));
    FotoMenu(ferramentas, QStringLiteral("menu_ferramentas_semanas"));
    FotoMenu(imprimir, QStringLiteral("menu_imprimir_semanas"));

    // Without weeks (T2), and for a week itself, the plain items stand.
    for (int epoca : {3, 2}) {
        frame->GetTabHora()->AbreEpoca(epoca);
        // These popup pointers were fetched while the first term was open, so the same objects
        // must be filled anew when the term changes.
        EXPECT_EQ(Abre(imprimir), (std::vector<int>{32824, 32823, 32822})) << epoca;
        EXPECT_EQ(Abre(exportar), (std::vector<int>{32999, 32998, 33001})) << epoca;
        const std::vector<int> simples = Abre(ferramentas);
        EXPECT_EQ(Vezes(simples, 33193), 1u);
        // The list of the first term had four submenus; the one at position 14 is now the plain
        // item 33193, which leaves three.
        EXPECT_EQ(std::count(simples.begin(), simples.end(), -1), 3);
    }
    FotoMenu(ferramentas, QStringLiteral("menu_ferramentas"));
}

// Follows the bar through a list window, two table forms and back to no window at all; the window
// opened last decides which titles stand.
TEST_F(AppTest, TheActiveChildWindowSwapsTheMenuBar) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    auto* lista = new COrvoListFrame(frame);
    frame->OpenChildWindow(lista, new CListaTeste(frame, 32797), CMainFrame::ModoHorario,
                           QStringLiteral("Aulas por Atribuir"), 32797);
    EXPECT_EQ(Titulos(frame), (QStringList{"&Relatório", "&Horário", "&Janela", "Aj&uda"}));
    const std::vector<int> janela = Abre(frame->Popup(QStringLiteral("&Janela")));
    EXPECT_EQ(Vezes(janela, ID_MODO_FLUTUANTE), 1u);
    SaveScreen(frame, QStringLiteral("main_lista"));

    // Two table forms, one after the other: "&Editar...\tF7" once, as the second item.
    for (int flag : {32801, 32803}) {
        auto* forma = new COrvoTabFrame(frame);
        frame->OpenChildWindow(forma, new CListaTeste(frame, flag), CMainFrame::ModoTabela,
                               QStringLiteral("Forma"), flag);
    }
    EXPECT_EQ(frame->GetMenuBarId(), 130);
    EXPECT_EQ(Titulos(frame), (QStringList{"&Tabela", "&Edição", "&Registo", "&Janela", "Aj&uda"}));
    const std::vector<int> tabela = Abre(frame->Popup(QStringLiteral("&Tabela")));
    // Count and position are both needed: a second copy further down would leave position 1
    // correct.
    EXPECT_EQ(Vezes(tabela, ID_EDITAR), 1u);
    EXPECT_EQ(tabela.at(1), ID_EDITAR);
    // The window closes itself; its view's record commands wait for the forms.
    EXPECT_TRUE(Activo(frame, ID_FECHAR));
    EXPECT_FALSE(Activo(frame, 32838));
    FotoMenu(frame->Popup(QStringLiteral("&Tabela")), QStringLiteral("menu_tabela_forma"));

    // Frames made and dropped again without a window: each puts the item in place once.
    for (int i = 0; i < 2; ++i)
        COrvoAtribFrame atribuicao(frame);
    // The two frames lived on the stack and are gone by now, so this counts what they left behind
    // in the popup.
    EXPECT_EQ(Vezes(Itens(frame->Menus(132).front()), ID_EDITAR), 1u);

    frame->OnCommand(ID_FECHA_TUDO);
    // Closing is finished from the event loop, so the bar is read only after it has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetMenuBarId(), 128);
}

TEST_F(AppTest, ChildKeysReachTheirWindowOnly) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    auto* forma = new COrvoTabFrame(frame);
    auto* view = new CListaTeste(frame, 32801);
    frame->OpenChildWindow(forma, view, CMainFrame::ModoTabela, QStringLiteral("Sala"), 32801);
    // The table's keys belong to the window and its children; Ctrl+F4 is the table's only.
    int fechar = 0;
    // Exactly one Ctrl+F4 action may hang on the form. Its context limits the key to the form and
    // the widgets inside it.
    for (QAction* a : forma->actions()) {
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4)) {
            ++fechar;
            EXPECT_EQ(a->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        }
    }
    EXPECT_EQ(fechar, 1);
    // A QPointer turns null when its object is destroyed, so it can still be asked once the raw
    // pointer view is no longer valid.
    const QPointer<CListaTeste> guarda(view);
    // Ctrl+F4 closes the form through its frame.
    frame->activateWindow();
    // A shortcut with this context fires only while the focus lies inside the form, so the view
    // needs the focus before the key is sent.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F4, Qt::ControlModifier);
    // The window closes, its view is deleted later and the frame told, each from the event loop.
    EXPECT_TRUE(
        EsperaQue([&] { return guarda.isNull() && frame->GetOperationMode() == CMainFrame::ModoNenhum; }));
    // The wait joins two conditions; checking them again one by one tells which of them failed.
    EXPECT_TRUE(guarda.isNull()) << "the view goes with its window";
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(frame->IsOpenFlag(32801));
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoNenhum);
}

} // namespace
