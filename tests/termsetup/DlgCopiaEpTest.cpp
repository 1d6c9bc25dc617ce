/*
 * Drives three dialogs by setting their controls and calling the OK handler directly, then reading
 * the dialog's result, the store and the model. The copy dialog hands its choice back through the
 * caller's pointers and changes no term here, while the save-as dialog creates a term in the store
 * and leaves it open in the timetable it was given. Their tests run on the store fixture, where
 * rows must be inserted before Abre() loads them. The users dialog needs no store and is tested on
 * its own.
 */
#include "store/StoreFixture.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"
#include "reportsui/MFCListCtrlEx.h"
#include "termsetup/DlgCopiaEp.h"
#include "termsetup/DlgGravaComoEp.h"
#include "termsetup/DlgUsers.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace {

using DlgCopiaEpTest = StoreFixture;

TEST_F(DlgCopiaEpTest, NineGroupsStartTickedAndAnIncompleteChoiceIsCancel) {
    Epoca(3, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    auto tab = Abre();
    int origem = -1, alvo = -1;
    // Starts as all zeros, so the nine ones found below were written by the dialog's constructor
    // through the pointer. Flag i belongs to row i of the list.
    TabHora::PartesCopia partes{};
    TDlgCopiaEp dlg(nullptr, tab.get(), &origem, &alvo, &partes);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dlg.GetLista()->topLevelItem(i)->checkState(0), i < 9 ? Qt::Checked : Qt::Unchecked) << i;
    EXPECT_EQ(dlg.GetLista()->GetCellText(9, 0), QStringLiteral("Reunioes"));
    EXPECT_EQ(partes, (TabHora::PartesCopia{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    // Both ways of changing a tick, the toggle call and the item's own check state, reach the
    // caller's array at once, without waiting for OK. Row 4 goes from 1 to 0 and row 9 from 0 to
    // 1.
    dlg.AlternaItem(4);
    dlg.GetLista()->topLevelItem(9)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(partes, (TabHora::PartesCopia{1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
    SaveScreen(&dlg, QStringLiteral("dlg_copia_epoca"));
    // No target: Cancel, nothing returned.
    dlg.GetDe()->setCurrentIndex(0);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(alvo, -1);
}

TEST_F(DlgCopiaEpTest, TheChosenRowsTermIsReturnedWhenTwoShareASigla) {
    Epoca(3, QStringLiteral("T1"), QDate(2025, 1, 6), 0, 5, 6);
    Epoca(4, QStringLiteral("T2"), QDate(2025, 4, 7), 0, 5, 6);
    auto tab = Abre();
    int origem = 0, alvo = 0;
    TabHora::PartesCopia partes{};
    TDlgCopiaEp dlg(nullptr, tab.get(), &origem, &alvo, &partes);
    ASSERT_EQ(dlg.GetPara()->count(), 3);
    EXPECT_EQ(dlg.GetPara()->itemText(1), QStringLiteral("T1"));
    // The fixture's term 1 is also a T1, so rows 0, 1 and 2 stand for terms 1, 3 and 4. Choosing
    // row 1 as target must give 3; looking the term up by its sigla could give 1 instead.
    dlg.GetDe()->setCurrentIndex(2);
    dlg.GetPara()->setCurrentIndex(1);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(origem, 4);
    EXPECT_EQ(alvo, 3);
}

// The save-as dialog over term 1 with a lesson stored; every case opens the term it creates.
class DlgGravaComoEpTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1);
    }
    // Each call uses a new dialog on the same timetable and returns whether OK was accepted. On
    // success the open term of tab changes, so callers read GetEpoca() afterwards.
    bool Grava(TabHora* tab, const QString& nome, const QString& data) {
        TDlgGravaComoEp dlg(nullptr, tab, true);
        dlg.GetNome()->setEditText(nome);
        dlg.GetData()->setText(data);
        SaveScreen(&dlg, QStringLiteral("dlg_grava_como"));
        dlg.OnOK();
        return dlg.result() == QDialog::Accepted;
    }
};

TEST_F(DlgGravaComoEpTest, AnUnreadableDateCreatesTheTermToday) {
    auto tab = Abre();
    ASSERT_TRUE(Grava(tab.get(), QStringLiteral("T9"), QStringLiteral("amanhã")));
    const TEpoca* nova = tab->GetEpoca();
    EXPECT_EQ(nova->GetSigla(), QStringLiteral("T9"));
    EXPECT_EQ(nova->GetData_Inicio().GetYear(), QDate::currentDate().year());
    EXPECT_EQ(nova->GetData_Inicio().GetDayOfYear(), QDate::currentDate().dayOfYear());
    // The lesson stored in SetUp must have been copied under the new term's number, not just the
    // term's own row.
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca=?"), {nova->GetNumEpoca()}), 1);
}

TEST_F(DlgGravaComoEpTest, AnExistingNameWithAnotherDateOpensTheNewTerm) {
    auto tab = Abre();
    ASSERT_TRUE(Grava(tab.get(), QStringLiteral("T1"), QStringLiteral("01/02/2025")));
    EXPECT_NE(tab->GetEpoca()->GetNumEpoca(), 1);
    EXPECT_EQ(tab->GetEpoca()->GetSigla(), QStringLiteral("T1"));
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla='T1'")), 2);
    // The same sigla and date again is refused, and the open term stays.
    const int aberta = tab->GetEpoca()->GetNumEpoca();
    EXPECT_FALSE(Grava(tab.get(), QStringLiteral("T1"), QStringLiteral("01/02/2025")));
    EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), aberta);
    EXPECT_FALSE(recorder->errors.isEmpty());
}

// Two terms "T1": the key check compares the first only, and the second one's own sigla and
// date are a duplicate term, each refused with its own text and nothing created.
TEST_F(DlgGravaComoEpTest, TheFirstTermOfASiglaIsAKeyAndALaterOneADuplicate) {
    Epoca(3, QStringLiteral("T1"), QDate(2025, 1, 5), 0, 5, 6);
    auto tab = Abre();
    struct Caso {
        const char* data;
        QString caixa;
    };
    // Dates are read day first. The first case repeats the start of the fixture's T1 and the
    // second that of term 3, 5 January 2025. The trailing spaces belong to the compared texts.
    const Caso casos[] = {
        {"16/09/2024", QStringLiteral("Violação de chave.  \nImpossivel inserir:  T1, 16/9/2024")},
        {"05/01/2025", QStringLiteral("Épocas duplicadas.  ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.data);
        recorder->errors.clear();
        EXPECT_FALSE(Grava(tab.get(), QStringLiteral("T1"), QString::fromLatin1(c.data)));
        EXPECT_EQ(recorder->errors, QStringList{c.caixa});
        EXPECT_EQ(tab->GetEpoca()->GetNumEpoca(), 1);
        EXPECT_EQ(Count(QStringLiteral("Epocas")), 2);
    }
}

TEST_F(DlgGravaComoEpTest, FromAWeekTheNewTermIsAWeekOfTheSameTerm) {
    // The fourth argument is the parent term's number: 1 makes S1 a week of term 1, where 0 makes
    // a term.
    Epoca(2, QStringLiteral("S1"), QDate(2024, 9, 23), 1, 5, 6);
    auto tab = Abre();
    tab->AbreEpoca(2);
    ASSERT_TRUE(tab->GetEpoca()->IsSemana());
    ASSERT_TRUE(Grava(tab.get(), QStringLiteral("S2"), QStringLiteral("30/09/2024")));
    const TEpoca* nova = tab->GetEpoca();
    EXPECT_EQ(nova->GetSigla(), QStringLiteral("S2"));
    // The new week takes the parent of the open week, 1, and not the open week's own number, 2.
    // The parent is checked in memory and in the store, and term 1 then has the weeks S1 and S2.
    EXPECT_EQ(nova->GetIDPai(), 1);
    EXPECT_EQ(Scalar("SELECT IDPai FROM Epocas WHERE Sigla='S2'").toInt(), 1);
    EXPECT_EQ(tab->GetEpoca(1)->GetSemanas().size(), 2u);
    // The terms list holds terms only.
    for (const auto& e : tab->GetEpocas())
        EXPECT_FALSE(e->IsSemana()) << e->GetSigla().toStdString();
}

TEST(DlgUsersTest, EachEntryFillsARowAtTheTopAndAFourthFieldIsDropped) {
    CDlgUsers dlg(nullptr);
    EXPECT_EQ(dlg.GetLista()->GetItemCount(), 0);
    // The entries are split at semicolons, the empty one is skipped, and each new row goes in at
    // the top, so ana, rui, eva are listed as eva, rui, ana. Missing fields leave empty cells.
    dlg.Preenche({QStringLiteral("ana;pc1;10:00"), QString(), QStringLiteral("rui;pc2;11:00;extra"),
                  QStringLiteral("eva")});
    CMFCListCtrlEx* l = dlg.GetLista();
    ASSERT_EQ(l->GetItemCount(), 3);
    EXPECT_EQ(l->GetCellText(0, 0), QStringLiteral("eva"));
    EXPECT_EQ(l->GetCellText(0, 1), QString());
    EXPECT_EQ(l->GetCellText(1, 0), QStringLiteral("rui"));
    EXPECT_EQ(l->GetCellText(1, 2), QStringLiteral("11:00"));
    EXPECT_EQ(l->columnCount(), 3);
    EXPECT_EQ(l->GetCellText(2, 0), QStringLiteral("ana"));
    EXPECT_EQ(l->GetCellText(2, 1), QStringLiteral("pc1"));
    EXPECT_EQ(l->GetCellText(2, 2), QStringLiteral("10:00"));
    // Clicking the first header sorts by name and brings ana to the top; the pc1 check shows that
    // the other cells move with their row.
    emit l->HeaderClicked(0);
    EXPECT_EQ(l->GetCellText(0, 0), QStringLiteral("ana"));
    EXPECT_EQ(l->GetCellText(0, 1), QStringLiteral("pc1"));
    SaveScreen(&dlg, QStringLiteral("dlg_users"));
}

} // namespace
