// "Alterar Sala" on the assignment school: what it lists and offers, and its buttons.
#include "../assign/MudaSalaFixture.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "assignui/DlgMudaSala.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using DlgMudaSalaTest = MudaSalaFixture;

// Keeps the combo's own order, so comparing the result with a list checks the order of the entries
// as well as their presence.
QStringList Itens(const QComboBox* c) {
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

TEST_F(DlgMudaSalaTest, ListsTheLessonAndTheFreeRoomsAndShrinksTheRun) {
    AbreComFrame();
    // The constructor takes this count by reference and writes back the length it really found: 3
    // hours asked for from slot 1, 2 left, which are the slots 1 and 2 checked at the end.
    int n = 3;
    TDlgMudaSala dlg(tab.get(), nullptr, T("10A"), 3, 1, n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Alterar Sala"));
    EXPECT_EQ(Itens(Controlo<QComboBox>(&dlg, 102)), QStringList{"MAT"});
    EXPECT_EQ(Controlo<QLabel>(&dlg, 108)->text(), QStringLiteral("25"));
    EXPECT_EQ(Controlo<QLabel>(&dlg, 109)->text(), QStringLiteral("N"));
    auto* salas = Controlo<QComboBox>(&dlg, 103);
    EXPECT_EQ(Itens(salas), (QStringList{"S'3", "S1", "S2"}));
    EXPECT_EQ(salas->currentText(), QStringLiteral("S1"));
    // Changing the index from code is enough to refresh the room's labels and what GetSala
    // returns; no click is simulated.
    salas->setCurrentIndex(salas->findText(QStringLiteral("S'3")));
    EXPECT_EQ(dlg.GetSala(), S("S'3"));
    EXPECT_EQ(Controlo<QLabel>(&dlg, 110)->text(), QStringLiteral("20"));
    EXPECT_EQ(Controlo<QLabel>(&dlg, 112)->text(), QStringLiteral("N"));
    dlg.show();
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgMudaSala")));
    // "&Fechar" applies and closes; the run of two hours moves.
    Controlo<QPushButton>(&dlg, 32813)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Sala(Aula("10A", 3, 1)), "S'3");
    EXPECT_EQ(Sala(Aula("10A", 3, 2)), "S'3");
    // Two lessons changed room, yet the frame holds a single entry, so the run counts as one
    // operation.
    EXPECT_EQ(frame.registos.size(), 1u);
}

TEST_F(DlgMudaSalaTest, ApagarThenExecutarLeavesTheRunRoomlessAndCancelChangesNothing) {
    AbreComFrame();
    // The three dialogs below share this variable, so each starts from the count the one before
    // left in it.
    int n = 2;
    {
        TDlgMudaSala dlg(tab.get(), nullptr, T("10A"), 3, 1, n);
        Controlo<QPushButton>(&dlg, 32844)->click();
        // Index -1 is the combo's state for no room chosen, and the label that described the room
        // empties with it.
        EXPECT_EQ(Controlo<QComboBox>(&dlg, 103)->currentIndex(), -1);
        EXPECT_TRUE(Controlo<QLabel>(&dlg, 110)->text().isEmpty());
        Controlo<QPushButton>(&dlg, 104)->click();
    }
    EXPECT_EQ(Sala(Aula("10A", 3, 1)), "-");
    EXPECT_EQ(Sala(Aula("10A", 3, 2)), "-");
    {
        TDlgMudaSala dlg(tab.get(), nullptr, T("10A"), 2, 1, n);
        // 10A has no lesson to list in this slot, and executing there must be harmless: it adds no
        // entry to the count checked at the end.
        EXPECT_TRUE(Itens(Controlo<QComboBox>(&dlg, 102)).isEmpty());
        Controlo<QPushButton>(&dlg, 104)->click();
    }
    {
        TDlgMudaSala dlg(tab.get(), nullptr, T("11A"), 2, 1, n);
        auto* salas = Controlo<QComboBox>(&dlg, 103);
        salas->setCurrentIndex(salas->findText(QStringLiteral("S2")));
        Controlo<QPushButton>(&dlg, 107)->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    // S2 was chosen before the cancel, so the old room here shows that a selection alone writes
    // nothing.
    EXPECT_EQ(Sala(Aula("11A", 2, 1)), "S1");
    // The one entry comes from the first dialog; neither the empty slot nor the cancel adds
    // another.
    EXPECT_EQ(frame.registos.size(), 1u);
}

TEST_F(DlgMudaSalaTest, NoToTheGroupQuestionChangesThatLessonOnly) {
    AbreComFrame();
    // Set before the click, because the question is asked and answered while the click is being
    // handled.
    recorder->answer = IDNO;
    int n = 2;
    TDlgMudaSala dlg(tab.get(), nullptr, T("10A"), 2, 3, n);
    auto* salas = Controlo<QComboBox>(&dlg, 103);
    salas->setCurrentIndex(salas->findText(QStringLiteral("S1")));
    Controlo<QPushButton>(&dlg, 104)->click();
    EXPECT_EQ(recorder->questions, PerguntaGrupo());
    EXPECT_EQ(Sala(Aula("10A", 2, 3)), "S1");
    // Answering no leaves the lesson's assignment in no group, besides giving it the new room.
    EXPECT_EQ(tab->GetGrupoDisc(Aula("10A", 2, 3)->GetDiscAtrib()), nullptr);
    frame.Anula();
    EXPECT_EQ(Sala(Aula("10A", 2, 3)), "S2");
}

} // namespace
