/*
 * Opens the two term choosers over a small database of five Epocas rows and checks what they show
 * and what they hand back. CDlgEpoca is a flat list that writes the chosen numbers into a vector
 * the test owns when it is accepted; CDlgEpocaEx is a tree that answers through GetNumEpoca. The
 * fixture makes a new database file for each test, so the dialogs need only an open connection.
 * The tests read the widgets first, then select items, then accept, since the choice is taken from
 * the selection.
 */
#include "support/Screens.h"

#include "db/ADODatabase.h"
#include "db/DatabaseSchema.h"
#include "termsetup/DlgEpoca.h"
#include "termsetup/DlgEpocaEx.h"

#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Terms T1 (5 Jan 2026, weeks S1 on 5 Mar and S2 on 12 Mar), T3 (1 Sep 2025, no weeks) and T2
// (13 Apr 2026); the numbers do not follow the dates.
class TermChoosersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
        CDatabaseSchema::CreateDatabaseFile(path);
        db = std::make_unique<CADODatabase>();
        db->Open(path);
        Epoca(1, "T1", QDate(2026, 1, 5), 0);
        Epoca(2, "S1", QDate(2026, 3, 5), 1);
        Epoca(4, "S2", QDate(2026, 3, 12), 1);
        Epoca(3, "T2", QDate(2026, 4, 13), 0);
        Epoca(5, "T3", QDate(2025, 9, 1), 0);
    }
    // Data_Inicio holds whole days since 30 December 1899, day zero of Access dates, so 5 January
    // 2026 is stored as 46027. A pai of 0 makes a term; another value is the number of the term
    // that the week belongs to.
    void Epoca(int num, const char* sigla, const QDate& inicio, int pai) {
        db->Execute(
            QStringLiteral("INSERT INTO Epocas (NumEpoca, Sigla, Data_Inicio, IDPai, Numero_Dias, "
                           "Numero_Horas, Tempos_Hora, Consolidada, Visivel) VALUES (?,?,?,?,5,6,1,0,1)"),
            {num, sigla, static_cast<int>(QDate(1899, 12, 30).daysTo(inicio)), pai});
    }
    static QStringList Coluna(QTreeWidget* lista, int coluna) {
        QStringList t;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            t << lista->topLevelItem(i)->text(coluna);
        return t;
    }

    // Declared before db so that it is destroyed after it: the connection closes before the folder
    // and its file are deleted.
    QTemporaryDir dir;
    std::unique_ptr<CADODatabase> db;
};

TEST_F(TermChoosersTest, TheListShowsTermsByDateAndSortsByItsHeadings) {
    // The 99 shows that the constructor empties the caller's vector instead of adding to it.
    std::vector<int> escolhidas{99};
    CDlgEpoca dlg(db.get(), &escolhidas, true, nullptr);
    EXPECT_TRUE(escolhidas.empty());
    QTreeWidget* lista = dlg.GetLista();
    EXPECT_EQ(Coluna(lista, 0), (QStringList{"T3", "T1", "T2"}));
    EXPECT_EQ(Coluna(lista, 1), (QStringList{"01 / 09 / 2025", "05 / 01 / 2026", "13 / 04 / 2026"}));
    EXPECT_EQ(lista->headerItem()->text(0), QStringLiteral("Nome"));
    EXPECT_EQ(lista->headerItem()->text(1), QStringLiteral("Data"));

    // "Data" twice: ascending, then descending; the numbers come back in screen order.
    dlg.OrdenaColuna(1);
    dlg.OrdenaColuna(1);
    EXPECT_EQ(Coluna(lista, 0), (QStringList{"T2", "T1", "T3"}));
    dlg.show();
    SaveScreen(&dlg, QStringLiteral("dlg_epoca_data_desc"));
    // The whole list can be chosen because the third constructor argument is true. OK then gives
    // the numbers from the top row down: T2, T1, T3 are 3, 1, 5.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        lista->topLevelItem(i)->setSelected(true);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(escolhidas, (std::vector<int>{3, 1, 5}));
    EXPECT_EQ(dlg.GetEpocaEscolhida(0), QStringLiteral("T2"));
    // Three terms were chosen, so index 3 is past the end and gives an empty string.
    EXPECT_EQ(dlg.GetEpocaEscolhida(3), QString());
    EXPECT_FALSE(dlg.GetDistanciasEntreSi());

    // "Nome" sorts by the sigla.
    CDlgEpoca porNome(db.get(), &escolhidas, true, nullptr);
    // By name the order is T1, T2, T3, which differs from the order by date the list opens in (T3,
    // T1, T2).
    porNome.OrdenaColuna(0);
    EXPECT_EQ(Coluna(porNome.GetLista(), 0), (QStringList{"T1", "T2", "T3"}));
}

TEST_F(TermChoosersTest, TheWeeksOfATermAndTheDistancesBox) {
    std::vector<int> escolhidas;
    CDlgEpoca dlg(db.get(), &escolhidas, false, nullptr, 1, true);
    EXPECT_EQ(dlg.GetLista()->headerItem()->text(0), QStringLiteral("Semanas"));
    EXPECT_EQ(Coluna(dlg.GetLista(), 0), (QStringList{"05 / 03 / 2026", "12 / 03 / 2026"}));
    EXPECT_EQ(dlg.GetLista()->selectionMode(), QAbstractItemView::SingleSelection);
    // The box is found by its object name. It exists in both dialogs of this test and is only
    // hidden in the second, and isVisible means something only after show().
    auto* distancias = dlg.findChild<QCheckBox*>(QStringLiteral("1072"));
    dlg.show();
    ASSERT_TRUE(distancias->isVisible());
    distancias->setChecked(true);
    // Row 1 is the week of 12 March, S2, whose number is 4.
    dlg.GetLista()->topLevelItem(1)->setSelected(true);
    dlg.accept();
    EXPECT_EQ(escolhidas, std::vector<int>{4});
    EXPECT_TRUE(dlg.GetDistanciasEntreSi());

    CDlgEpoca semCaixa(db.get(), &escolhidas, false, nullptr);
    semCaixa.show();
    EXPECT_FALSE(semCaixa.findChild<QCheckBox*>(QStringLiteral("1072"))->isVisible());
}

TEST_F(TermChoosersTest, OkWithNothingChosenIsACancel) {
    std::vector<int> escolhidas;
    // No row has 77 as its parent, so the list is empty and accept() has nothing to give.
    CDlgEpoca vazia(db.get(), &escolhidas, false, nullptr, 77);
    EXPECT_EQ(vazia.GetLista()->topLevelItemCount(), 0);
    vazia.accept();
    EXPECT_EQ(vazia.result(), QDialog::Rejected);
    EXPECT_TRUE(escolhidas.empty());
}

// The chooser opens on the open term or week, chosen (its term opened to show a week): OK gives
// it, and an item deselected leaves nothing chosen.
TEST_F(TermChoosersTest, TheTreeOpensOnTheOpenTermChosen) {
    // Term 3 lies at the top level, and 4 is a week under T1, so both depths of the tree are
    // covered.
    for (const int aberta : {3, 4}) {
        SCOPED_TRACE(aberta);
        CDlgEpocaEx dlg(db.get(), nullptr, aberta);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        QTreeWidget* arvore = dlg.GetArvore();
        const QList<QTreeWidgetItem*> escolhidos = arvore->selectedItems();
        ASSERT_EQ(escolhidos.size(), 1);
        EXPECT_EQ(escolhidos.front(), arvore->currentItem());
        EXPECT_EQ(escolhidos.front()->text(0),
                  aberta == 3 ? QStringLiteral("T2") : QStringLiteral("12 / 03 / 2026"));
        EXPECT_TRUE(!escolhidos.front()->parent() || escolhidos.front()->parent()->isExpanded());
        EXPECT_EQ(dlg.GetNumEpoca(), aberta);
        if (aberta == 4)
            SaveScreen(&dlg, QStringLiteral("dlg_epocaex_aberta"));
        // Clearing the selection leaves the current item in place, so the 0 shows that the answer
        // comes from the selection.
        arvore->clearSelection();
        EXPECT_EQ(dlg.GetNumEpoca(), 0);
    }
}

TEST_F(TermChoosersTest, TheTreeHoldsTermsWithTheirWeeksAndTips) {
    CDlgEpocaEx dlg(db.get());
    QTreeWidget* arvore = dlg.GetArvore();
    EXPECT_EQ(Coluna(arvore, 0), (QStringList{"T3", "T1", "T2"}));
    QTreeWidgetItem* t1 = arvore->topLevelItem(1);
    ASSERT_EQ(t1->childCount(), 2);
    EXPECT_EQ(t1->child(0)->text(0), QStringLiteral("05 / 03 / 2026"));
    EXPECT_EQ(t1->child(0)->toolTip(0), QStringLiteral("Época: T1\nSubÉpoca: S1\nData: 05/03/2026"));
    EXPECT_EQ(t1->toolTip(0), QStringLiteral("Época: T1\nData: 05/01/2026"));

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Nothing chosen: OK gives 0.
    dlg.accept();
    // Unlike the list, the tree ends as accepted with nothing chosen; a caller has to test the
    // number for 0.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetNumEpoca(), 0);

    // A double click on a term with weeks only opens it; on a week it chooses.
    CDlgEpocaEx outro(db.get());
    outro.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outro));
    QTreeWidget* a = outro.GetArvore();
    QTreeWidgetItem* termo = a->topLevelItem(1);
    a->setCurrentItem(termo);
    // Emitting the signal runs the dialog's handler without a mouse event, so the tree does not
    // expand the branch by itself and the test does it below.
    emit a->itemDoubleClicked(termo, 0);
    EXPECT_TRUE(outro.isVisible());
    EXPECT_EQ(outro.GetNumEpoca(), 1);
    termo->setExpanded(true);
    a->setCurrentItem(termo->child(1));
    SaveScreen(&outro, QStringLiteral("dlg_epocaex_semanas"));
    emit a->itemDoubleClicked(termo->child(1), 0);
    EXPECT_FALSE(outro.isVisible());
    EXPECT_EQ(outro.result(), QDialog::Accepted);
    EXPECT_EQ(outro.GetNumEpoca(), 4);
}

} // namespace
