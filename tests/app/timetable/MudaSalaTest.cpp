// "&Mudar Sala" of the class window with the room dialog, and "A&nular" after it.
#include "TimetableFixture.h"

#include "assignui/DlgMudaSala.h"
#include "timetable/OvWndHorTurma.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Places a two-hour run in S1 and changes the room from its first hour. The room checks afterwards
// show that hour 1 went to S2 while hour 2 stayed in S1, so the change covers the hour and not the
// whole run.
TEST_F(TimetableTest, TheRoomDialogChangesTheRunsRoomAndCtrlZRestoresIt) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 2, "S1");
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    int vezes = 0;
    // The dialog of the installed factory, answered in place of its modal run.
    COvWndHorTurma::SetDlgMudaSala([&](TabHora* tab, TurmaHorario* turma, int dia, int hora, int& n) {
        ++vezes;
        // The dialog is never run modally: it is built, its combo set and its button clicked, so
        // its handlers finish before the command returns.
        TDlgMudaSala dlg(tab, frame->GetLink(), turma, dia, hora, n, frame);
        auto* salas = dlg.findChild<QComboBox*>(QStringLiteral("103"));
        salas->setCurrentIndex(salas->findText(QStringLiteral("S2")));
        dlg.findChild<QPushButton*>(QStringLiteral("32813"))->click();
    });
    // Cells count from 0 and the room queries from 1, so cell (0, 0) is day 1, hour 1.
    view->SelectCell(0, 0);
    ASSERT_TRUE(view->IsCommandEnabled(32777).value_or(false));
    view->OnCommand(32777);
    EXPECT_EQ(vezes, 1);
    EXPECT_TRUE(S("S2")->IsOcupada(1, 1));
    EXPECT_FALSE(S("S1")->IsOcupada(1, 1));
    EXPECT_TRUE(S("S1")->IsOcupada(1, 2));
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
    ASSERT_EQ(frame->GetCmdHorario().size(), 1u);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_TRUE(S("S1")->IsOcupada(1, 1));
    EXPECT_FALSE(S("S2")->IsOcupada(1, 1));
    // The installed function holds references to this test's locals, so it must be removed before
    // they go out of scope.
    COvWndHorTurma::SetDlgMudaSala(nullptr);
}

} // namespace
