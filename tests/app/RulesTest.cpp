/*
 * Checks which commands the main window enables as its state changes: no term, a run under way, a
 * consolidated term, a week, open flags, a lock refused by the server, a missing handler. Data and
 * network settings are put in place before Inicia, which starts the program on them; later changes
 * go through the frame. IsRuleOk gives the verdict of the rules alone, while Activo and the popup
 * menu show the action itself, which needs a handler as well.
 */
#include "AppFixture.h"

#include "framework/CommandRegistry.h"
#include "framework/CommandTable.h"
#include "session/Link.h"
#include "store/TabHora.h"

#include <algorithm>

namespace {

// The commands of the term menu whose rules hold, as evaluated (wired or not).
std::vector<int> EpocaActivos(CMainFrame* frame) {
    std::vector<int> activos;
    // The result keeps this order and the tests compare whole vectors, so moving 57665 ahead of
    // 32834 here would fail them with the same rules holding.
    for (int id : {32834, 32819, 32818, 32815, 114, 32835, 32820, 32771, 57665})
        if (frame->IsRuleOk(id))
            activos.push_back(id);
    return activos;
}

TEST_F(AppTest, WithoutATermOnlyOpenAndExitAreEnabledInTheTermMenu) {
    // Both statements run before Inicia, so the start finds no row in Epocas and GetEpoca gives
    // null.
    Exec("UPDATE Definicoes SET EpocaInicio=?", {0});
    Exec("DELETE FROM Epocas");
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetTabHora()->GetEpoca(), nullptr);
    EXPECT_EQ(EpocaActivos(frame), (std::vector<int>{32834, 57665}));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ORVO - %1 []").arg(pastaDados));
    // The term form opens without a term; the others need one.
    EXPECT_TRUE(frame->IsRuleOk(32799));
    EXPECT_FALSE(frame->IsRuleOk(32800));
    // The menu shows what the rules and the wiring give.
    QMenu* epoca = frame->Popup(QStringLiteral("É&poca"));
    Abre(epoca);
    std::vector<int> activos;
    // Separators carry no command and are skipped. The actions come in menu order, so the
    // comparison also fixes 32834 ahead of 57665.
    for (QAction* a : epoca->actions())
        if (!a->isSeparator() && a->isEnabled())
            activos.push_back(CCommandRegistry::IdOf(a));
    EXPECT_EQ(activos, (std::vector<int>{32834, 57665}));
    FotoMenu(epoca, QStringLiteral("menu_epoca_sem_epoca"));
}

TEST_F(AppTest, WithAnOpenRunWindowTheRCommandsAreOffAndTheOthersStayOn) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->SetOptimizando(true);
    // Walks the command table instead of a fixed list, so a command given the letter R later is
    // checked with no change here.
    for (const SComando& c : CCommandTable::Comandos()) {
        if (std::string(c.regras).find('R') != std::string::npos) {
            EXPECT_FALSE(frame->IsRuleOk(c.id)) << c.id;
        }
    }
    for (int id : {33185, 33154, 33031, 33096, 32824, 33033, 32817})
        EXPECT_TRUE(frame->IsRuleOk(id)) << id;
    EXPECT_EQ(EpocaActivos(frame), std::vector<int>{57665});
    frame->SetOptimizando(false);
    // The rule follows the flag back without a call to updateActions in between.
    EXPECT_TRUE(frame->IsRuleOk(32834));
}

TEST_F(AppTest, AConsolidatedTermTurnsOffPlacementMergeAndTheNonioCommands) {
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=1");
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // 114 belongs to the term menu too, yet goes off, while its neighbours 32819, 32818 and 32815
    // in the next list stay on.
    for (int id : {32940, 32945, 32944, 114, 121, 33193, 33194, 33022})
        EXPECT_FALSE(frame->IsRuleOk(id)) << id;
    for (int id : {32819, 32818, 32815, 32835, 32820, 32927, 32810, 32966, 33041})
        EXPECT_TRUE(frame->IsRuleOk(id)) << id;
}

TEST_F(AppTest, AWeekTurnsOffTheNonioCommands) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // Asked before the switch to 2, so that the refusal of 121 below comes from the week and not
    // from the start.
    EXPECT_TRUE(frame->IsRuleOk(121));
    frame->GetTabHora()->AbreEpoca(2);
    for (int id : {121, 33193, 33194})
        EXPECT_FALSE(frame->IsRuleOk(id)) << id;
    EXPECT_TRUE(frame->IsRuleOk(32940));
}

TEST_F(AppTest, OpenFlagsDisableTheirCommandsAndTheSharedOne) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->SetOpenFlag(32969, true);
    EXPECT_FALSE(frame->IsRuleOk(32969));
    EXPECT_FALSE(frame->IsRuleOk(33023));
    // Cleared before the other flag is set: left on, it would disable 32969 by itself and hide
    // whether 33023 does so.
    frame->SetOpenFlag(32969, false);
    frame->SetOpenFlag(33023, true);
    EXPECT_FALSE(frame->IsRuleOk(32969));
    frame->SetOpenFlag(33023, false);
    EXPECT_TRUE(frame->IsRuleOk(32969));
    // The assignment editor closes off the assignment forms and the reverse.
    frame->SetOpenFlag(33006, true);
    for (int id : {33006, 32951, 32957, 33005, 32807, 32806})
        EXPECT_FALSE(frame->IsRuleOk(id)) << id;
    EXPECT_TRUE(frame->IsRuleOk(32799));
}

TEST_F(AppTest, AServerRefusingTheLockDisablesThePlacementAndEndsItsCommand) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsRuleOk(32940));
    int corridas = 0;
    // A counter stands in for the placement, so each run of the command shows as one more in
    // corridas.
    frame->GetRegistry()->SetHandler(32940, [&] { ++corridas; });
    frame->updateActions();
    ASSERT_TRUE(Activo(frame, 32940));
    frame->OnCommand(32940);
    EXPECT_EQ(corridas, 1);

    server.SetReply("<LOCKACCESS>", "<NOK>");
    // Earlier rule checks have already sent this question, so the test compares against a count
    // taken now and not against zero.
    const size_t antes = Conta("<LOCKACCESS>/>");
    // The enabled item is asked again when triggered: the refusal ends it.
    frame->GetRegistry()->Action(32940)->trigger();
    EXPECT_EQ(corridas, 1);
    EXPECT_GT(Conta("<LOCKACCESS>/>"), antes);
    EXPECT_FALSE(frame->IsRuleOk(32940));
    EXPECT_FALSE(Activo(frame, 32940));
    // One question per pass, however many commands carry L.
    const size_t antesPassagem = Conta("<LOCKACCESS>/>");
    frame->GetRegistry()->SetHandler(32945, [] {});
    frame->updateActions();
    // With 32945 wired beside 32940, a question for each of the two would raise the count by two.
    EXPECT_EQ(Conta("<LOCKACCESS>/>"), antesPassagem + 1);
}

TEST_F(AppTest, CommandsWithoutAHandlerAreShownDisabled) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // The preference copies have their dialogs.
    EXPECT_TRUE(frame->IsRuleOk(32991));
    EXPECT_TRUE(Activo(frame, 32991));
    EXPECT_TRUE(Activo(frame, 32810));
    EXPECT_TRUE(Activo(frame, 32834));
    EXPECT_TRUE(Activo(frame, 32819));
    EXPECT_TRUE(Activo(frame, 32835));
    EXPECT_TRUE(Activo(frame, 57664));
    EXPECT_TRUE(Activo(frame, 33096));
    EXPECT_TRUE(Activo(frame, 32799));
    // Every command without a handler of the main window is off while no window takes it (the
    // record keys of the forms, at least, have none).
    CCommandRegistry* registry = frame->GetRegistry();
    std::vector<int> semHandler, activos;
    for (int id : registry->Ids())
        if (!registry->IsWired(id)) {
            semHandler.push_back(id);
            if (Activo(frame, id))
                activos.push_back(id);
        }
    // Without this check an empty list would let the next one pass with nothing tested.
    EXPECT_FALSE(semHandler.empty());
    EXPECT_TRUE(activos.empty()) << testing::PrintToString(activos);
}

} // namespace
