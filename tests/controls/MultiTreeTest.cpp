/*
 * Drives a multiple-selection tree with real mouse and key events and checks which items end up
 * selected, then checks a sorted list control on its own. The fixture fills and shows the tree
 * before each test. Clicks are aimed at an item's label and the result is read back as a list of
 * texts, so a failure shows the item names. Those lists are compared in order, from the top of the
 * tree down.
 */
#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include "controls/ListCtrlEx.h"
#include "controls/MultiTree.h"

#include <QApplication>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Items P, Q, R at the root, then group G with children G1 and G2.
class MultiTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.resize(240, 220);
        for (const char* t : {"P", "Q", "R"})
            itens << tree.InsereItem(nullptr, QString::fromLatin1(t), 2);
        grupo = tree.InsereItem(nullptr, QStringLiteral("G"), 0);
        tree.InsereItem(grupo, QStringLiteral("G1"), 2);
        tree.InsereItem(grupo, QStringLiteral("G2"), 2);
        tree.show();
        QApplication::setActiveWindow(&tree);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    QModelIndex Idx(QStandardItem* item) const { return item->index(); }
    // Aims at the middle of the label, so a child can be clicked only while its group is expanded.
    void Clica(QStandardItem* item, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, mods, tree.RectEtiqueta(Idx(item)).center());
    }
    QStringList Selecionados() const {
        QStringList textos;
        for (const QModelIndex& i : tree.CollectSelected())
            textos << i.data().toString();
        return textos;
    }
    // A point right of every label, below the items.
    QPoint Vazio() const { return QPoint(tree.viewport()->width() - 10, tree.viewport()->height() - 10); }

    CMultiTree tree;
    QList<QStandardItem*> itens;
    QStandardItem* grupo = nullptr;
};

TEST_F(MultiTreeTest, ShiftAndCtrlClicksSelectRangesAndToggle) {
    Clica(itens[0]);
    Clica(itens[2], Qt::ShiftModifier);
    EXPECT_EQ(Selecionados(), (QStringList{"P", "Q", "R"}));
    EXPECT_EQ(tree.currentIndex(), Idx(itens[2]));
    // The range still starts at P, the plain click, and not at R, the last one clicked: P to Q
    // remains and R drops out.
    Clica(itens[1], Qt::ShiftModifier);
    EXPECT_EQ(Selecionados(), (QStringList{"P", "Q"}));
    Clica(itens[2], Qt::ControlModifier);
    EXPECT_EQ(Selecionados(), (QStringList{"P", "Q", "R"}));
    Clica(itens[1], Qt::ControlModifier);
    EXPECT_EQ(Selecionados(), (QStringList{"P", "R"}));
    // A plain click keeps only the clicked item.
    Clica(itens[0]);
    EXPECT_EQ(Selecionados(), (QStringList{"P"}));
}

TEST_F(MultiTreeTest, ClickOnEmptySpaceClearsAndBandSelectsLabelsItMeets) {
    Clica(itens[0]);
    Clica(itens[1], Qt::ControlModifier);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, Vazio());
    EXPECT_TRUE(Selecionados().isEmpty());

    // A band from the right of R's label up over Q's label.
    const QRect q = tree.RectEtiqueta(Idx(itens[1]));
    const QRect r = tree.RectEtiqueta(Idx(itens[2]));
    // Starting 30 pixels right of the label puts the press on empty space, which begins a band
    // instead of selecting R.
    const QPoint inicio(r.right() + 30, r.center().y());
    QTest::mousePress(tree.viewport(), Qt::LeftButton, Qt::NoModifier, inicio);
    // A move has no button of its own, so the held left button goes in the second button argument.
    // The band runs from the middle of R's row to the middle of Q's, and P, above it, stays out.
    QMouseEvent move(QEvent::MouseMove, QPointF(q.center().x(), q.center().y()),
                     tree.viewport()->mapToGlobal(q.center()), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &move);
    EXPECT_TRUE(tree.IsBandaActiva());
    EXPECT_EQ(Selecionados(), (QStringList{"Q", "R"}));
    SaveScreen(&tree, QStringLiteral("multitree_banda"));
    // Esc during the band clears everything.
    QTest::keyClick(&tree, Qt::Key_Escape);
    EXPECT_TRUE(Selecionados().isEmpty());
    EXPECT_FALSE(tree.IsBandaActiva());
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, q.center());
}

TEST_F(MultiTreeTest, CollapsingDeselectsAndGroupsStandForTheirChildrenOnlyWhenCollapsed) {
    tree.expand(Idx(grupo));
    Clica(grupo->child(0));
    Clica(grupo->child(1), Qt::ControlModifier);
    EXPECT_EQ(Selecionados(), (QStringList{"G1", "G2"}));
    tree.collapse(Idx(grupo));
    EXPECT_TRUE(Selecionados().isEmpty());
    // Expanding again does not bring back the selection that the collapse removed.
    tree.expand(Idx(grupo));
    EXPECT_TRUE(Selecionados().isEmpty());

    // An expanded group selected alone stands for nothing; collapsed, for its children.
    Clica(grupo);
    ASSERT_EQ(Selecionados(), (QStringList{"G"}));
    EXPECT_TRUE(tree.ItensEscolhidos().isEmpty());
    // Unlike its children, G stays selected through its own collapse, and now yields G1 and G2.
    tree.collapse(Idx(grupo));
    QStringList filhos;
    for (QStandardItem* i : tree.ItensEscolhidos())
        filhos << i->text();
    EXPECT_EQ(filhos, (QStringList{"G1", "G2"}));
}

TEST_F(MultiTreeTest, SingleSelectionKeepsTheCaretOnly) {
    Clica(itens[0]);
    Clica(itens[2], Qt::ShiftModifier);
    EXPECT_TRUE(tree.SetMultipleSelection(false));
    // The Shift click selected P to R and left the caret on R, so R is the one that survives.
    EXPECT_EQ(Selecionados(), (QStringList{"R"}));
    Clica(itens[0], Qt::ControlModifier);
    EXPECT_EQ(Selecionados().size(), 1);
}

TEST(ListCtrlExTest, ColumnsFitTheirHeadingAndRowsStaySorted) {
    CListCtrlEx lista;
    EXPECT_EQ(lista.AddColumn(QStringLiteral("Dia")), 0);
    EXPECT_EQ(lista.columnWidth(0), lista.fontMetrics().horizontalAdvance(QStringLiteral("Dia")) + 15);
    lista.SetOrdenada(true);
    // Each call on row 0 adds a row, giving three. The order is that of text, not numbers: A1,
    // S10, S2.
    for (const char* t : {"S2", "A1", "S10"})
        lista.SetCellText(0, 0, QString::fromLatin1(t));
    EXPECT_EQ(lista.GetCellText(0, 0), QStringLiteral("A1"));
    EXPECT_EQ(lista.GetCellText(2, 0), QStringLiteral("S2"));
    // Row 7 and column 1 are both outside the three rows and single column, so the call reports
    // failure.
    EXPECT_FALSE(lista.SetCellText(7, 1, QStringLiteral("x")));
}

} // namespace
