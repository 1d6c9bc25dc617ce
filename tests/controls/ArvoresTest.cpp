#include "support/Screens.h"

#include "controls/TreeGroup.h"
#include "controls/TreeNodeRef.h"
#include "controls/TriStateTreeCtrl.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QTreeWidgetItem* Filho(QTreeWidgetItem* pai, const char* texto) {
    auto* item = new QTreeWidgetItem(pai, QStringList{QString::fromUtf8(texto)});
    return item;
}

// A class tree: 10A over MAT (teachers Ana, Rui) and FQ (teacher Eva), 11A over HIST.
class TriStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.resize(260, 240);
        turma = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("10A")});
        mat = Filho(turma, "MAT");
        ana = Filho(mat, "Ana");
        rui = Filho(mat, "Rui");
        fq = Filho(turma, "FQ");
        eva = Filho(fq, "Eva");
        outra = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("11A")});
        hist = Filho(outra, "HIST");
        QTreeWidgetItemIterator it(&tree);
        for (; *it; ++it)
            tree.SetCheckable(*it, true);
        tree.expandAll();
        tree.show();
        QApplication::setActiveWindow(&tree);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    void ClicaCaixa(QTreeWidgetItem* item) {
        const QRect caixa = tree.CheckBoxRect(item);
        ASSERT_TRUE(caixa.isValid()) << item->text(0).toStdString();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, caixa.center());
    }
    void ClicaTexto(QTreeWidgetItem* item, Qt::MouseButton botao = Qt::LeftButton) {
        const QRect r = tree.visualItemRect(item);
        QTest::mouseClick(tree.viewport(), botao, Qt::NoModifier, QPoint(r.right() - 4, r.center().y()));
    }
    // The states of 10A, MAT, Ana, Rui, FQ, Eva.
    std::vector<int> Estados() const {
        std::vector<int> e;
        for (auto* i : {turma, mat, ana, rui, fq, eva})
            e.push_back(tree.GetCheckState(i));
        return e;
    }

    CTriStateTreeCtrl tree;
    QTreeWidgetItem *turma, *mat, *ana, *rui, *fq, *eva, *outra, *hist;
};

TEST_F(TriStateTest, CheckingABranchOverANonCheckableGrandchildLeavesItPartlyChecked) {
    tree.EnableItem(eva, false);
    EXPECT_EQ(tree.GetCheckState(eva), -1);
    QSignalSpy relatos(&tree, &CTriStateTreeCtrl::MarcaAlterada);
    ClicaCaixa(turma);
    // FQ holds a non-checkable teacher: FQ and so 10A are partly checked; Eva keeps no box.
    EXPECT_EQ(Estados(), (std::vector<int>{2, 1, 1, 1, 2, -1}));
    EXPECT_EQ(tree.GetCheckState(outra), 0);
    // Each changed item is reported once, with its new state; 11A is left alone.
    std::map<QString, int> vistos;
    for (const QList<QVariant>& r : relatos) {
        auto* item = r[0].value<QTreeWidgetItem*>();
        EXPECT_EQ(vistos.count(item->text(0)), 0u) << item->text(0).toStdString();
        vistos[item->text(0)] = r[1].toInt();
    }
    EXPECT_EQ(vistos, (std::map<QString, int>{{"10A", 2}, {"MAT", 1}, {"Ana", 1}, {"Rui", 1}, {"FQ", 2}}));
    SaveScreen(&tree, QStringLiteral("tristate_parcial"));

    // The owner gives the non-checkable item a state: its box shows, greyed, and clicks on it do
    // nothing.
    tree.SetStateImage(eva, 1);
    EXPECT_EQ(tree.GetCheckState(eva), 1);
    relatos.clear();
    ClicaCaixa(eva);
    ClicaTexto(eva);
    EXPECT_EQ(tree.GetCheckState(eva), 1);
    EXPECT_NE(tree.currentItem(), eva);
    EXPECT_TRUE(relatos.isEmpty());
    SaveScreen(&tree, QStringLiteral("tristate_desactivado"));
}

TEST_F(TriStateTest, UncheckingAPartlyCheckedItemClearsItsBranch) {
    ClicaCaixa(ana);
    EXPECT_EQ(Estados(), (std::vector<int>{2, 2, 1, 0, 0, 0}));
    ClicaCaixa(mat);
    EXPECT_EQ(Estados(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(TriStateTest, CheckingTheLastUncheckedChildChecksTheParent) {
    ClicaCaixa(ana);
    ClicaCaixa(fq);
    EXPECT_EQ(Estados(), (std::vector<int>{2, 2, 1, 0, 1, 1}));
    ClicaCaixa(rui);
    EXPECT_EQ(Estados(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    // Space on the current item toggles it like a click.
    tree.setCurrentItem(rui);
    QTest::keyClick(&tree, Qt::Key_Space);
    EXPECT_EQ(Estados(), (std::vector<int>{2, 2, 1, 0, 1, 1}));
}

TEST_F(TriStateTest, OwnersLoadStatesWithoutReportsAndTreesWithoutBoxesIgnoreThem) {
    QSignalSpy relatos(&tree, &CTriStateTreeCtrl::MarcaAlterada);
    tree.SetStateImage(hist, 1);
    tree.UpdateParentStates(hist, 1);
    EXPECT_EQ(tree.GetCheckState(outra), 1);
    EXPECT_EQ(relatos.size(), 1); // the parent recomputed, not the item loaded

    tree.SetCheckBoxes(false);
    EXPECT_EQ(tree.GetCheckState(hist), -1);
    EXPECT_FALSE(tree.CheckBoxRect(hist).isValid());
    tree.SetStateImage(hist, 1);
    tree.ToggleCheck(ana);
    EXPECT_EQ(tree.GetCheckState(hist), -1);
    EXPECT_EQ(tree.GetCheckState(ana), -1);
    SaveScreen(&tree, QStringLiteral("tristate_sem_caixas"));
}

TEST_F(TriStateTest, RightClickMakesTheItemCurrent) {
    ClicaTexto(rui, Qt::RightButton);
    EXPECT_EQ(tree.currentItem(), rui);
    EXPECT_EQ(tree.GetCheckState(rui), 0);
}

TEST(TreeCtrlExTest, ChildrenAreFoundExactlyAndSortedInPortugueseOrder) {
    CTreeCtrlEx tree;
    const TreeNodeRef raiz(&tree, nullptr);
    for (const char* t : {"Zé", "Álvaro", "bruno", "Ana"})
        raiz.InsertChild(QString::fromUtf8(t), 1);
    const TreeNodeRef ana = raiz.FindChild(QStringLiteral("Ana"));
    ASSERT_FALSE(ana.IsNull());
    EXPECT_TRUE(raiz.FindChild(QStringLiteral("ana")).IsNull());
    EXPECT_EQ(tree.GetItemImage(ana.Item()), 1);

    // Found, not inserted again; a new text is inserted last.
    const TreeNodeRef mat = ana.FindOrInsertChild(QStringLiteral("MAT"));
    EXPECT_EQ(ana.FindOrInsertChild(QStringLiteral("MAT")).Item(), mat.Item());
    ana.InsertChild(QStringLiteral("FQ"), -1, nullptr);
    ana.InsertChild(QStringLiteral("EF"), -1, mat.Item());
    QStringList filhos;
    for (int i = 0; i < ana.Item()->childCount(); ++i)
        filhos << ana.Item()->child(i)->text(0);
    EXPECT_EQ(filhos, (QStringList{"MAT", "EF", "FQ"}));
    EXPECT_EQ(tree.GetItemImage(mat.Item()), -1);

    tree.SortChildren(nullptr);
    QStringList raizes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        raizes << tree.topLevelItem(i)->text(0);
    EXPECT_EQ(raizes, (QStringList{"Álvaro", "Ana", "bruno", "Zé"}));
    EXPECT_EQ(tree.FindItemByText(nullptr, QStringLiteral("Zé")), tree.topLevelItem(3));
    EXPECT_EQ(ana.Item()->childCount(), 3);
}

// Siblings A, B, C, D at the top; B holds B1 and B2; D holds D1.
class TreeGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.resize(240, 240);
        for (const char* t : {"A", "B", "C", "D"})
            raiz << new QTreeWidgetItem(&tree, QStringList{QString::fromLatin1(t)});
        b1 = Filho(raiz[1], "B1");
        b2 = Filho(raiz[1], "B2");
        d1 = Filho(raiz[3], "D1");
        raiz[1]->setExpanded(true);
        tree.show();
        QApplication::setActiveWindow(&tree);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    void Clica(QTreeWidgetItem* item, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QRect r = tree.visualItemRect(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, mods, QPoint(r.left() + 8, r.center().y()));
    }
    QStringList Grupo() const {
        QStringList textos;
        for (QTreeWidgetItem* i : tree.GetSelectedItems(100))
            textos << i->text(0);
        return textos;
    }

    CTreeGroup tree;
    QList<QTreeWidgetItem*> raiz;
    QTreeWidgetItem *b1, *b2, *d1;
};

TEST_F(TreeGroupTest, CtrlClickOnAParentDropsItsChildrenAndItsParent) {
    Clica(b1);
    Clica(b2, Qt::ControlModifier);
    Clica(raiz[0], Qt::ControlModifier);
    EXPECT_EQ(Grupo(), (QStringList{"B1", "B2", "A"}));
    Clica(raiz[1], Qt::ControlModifier);
    EXPECT_EQ(Grupo(), (QStringList{"A", "B"}));
    // Ctrl+click on B1 drops its parent B.
    Clica(b1, Qt::ControlModifier);
    EXPECT_EQ(Grupo(), (QStringList{"A", "B1"}));
    SaveScreen(&tree, QStringLiteral("treegroup_ctrl"));
    // Ctrl+click on the current item takes it out; a plain click makes the group it alone.
    Clica(b1, Qt::ControlModifier);
    EXPECT_EQ(Grupo(), (QStringList{"A"}));
    Clica(raiz[2]);
    EXPECT_EQ(Grupo(), (QStringList{"C"}));
    EXPECT_EQ(tree.GetSelectedCount(), 1);
}

TEST_F(TreeGroupTest, ShiftCtrlClickOnASiblingAddsThoseBetween) {
    Clica(raiz[3]);
    Clica(raiz[0], Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Grupo(), (QStringList{"D", "C", "B", "A"}));
    Clica(raiz[0]);
    Clica(raiz[2], Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Grupo(), (QStringList{"A", "B", "C"}));
    // An item that is no sibling of the last entry adds nothing.
    Clica(b2, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Grupo(), (QStringList{"A", "B", "C"}));
    QList<QTreeWidgetItem*> copia{b1};
    tree.CopySelection(copia);
    EXPECT_EQ(copia.size(), 4);
    EXPECT_EQ(tree.GetSelectedItems(2).size(), 2);
    SaveScreen(&tree, QStringLiteral("treegroup_intervalo"));
}

TEST_F(TreeGroupTest, ExpandingAnotherItemEmptiesTheGroupAndRemovedItemsLeaveIt) {
    Clica(raiz[0]);
    Clica(raiz[2], Qt::ControlModifier);
    raiz[3]->setExpanded(true);
    EXPECT_TRUE(Grupo().isEmpty());
    // Expanding the current item keeps it alone.
    Clica(raiz[0]);
    Clica(raiz[3], Qt::ControlModifier);
    raiz[3]->setExpanded(false);
    EXPECT_EQ(Grupo(), (QStringList{"D"}));

    // A double click on an item with children makes the group it alone without opening it.
    Clica(b1);
    const QRect r = tree.visualItemRect(raiz[3]);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 8, r.center().y()));
    EXPECT_EQ(Grupo(), (QStringList{"D"}));
    EXPECT_FALSE(raiz[3]->isExpanded());

    // Deleting items takes them (and their branch) out of the group.
    Clica(b2);
    Clica(raiz[2], Qt::ControlModifier);
    Clica(raiz[0], Qt::ControlModifier);
    delete raiz[1];
    EXPECT_EQ(Grupo(), (QStringList{"C", "A"}));
    tree.clear();
    EXPECT_EQ(tree.GetSelectedCount(), 0);
}

} // namespace
