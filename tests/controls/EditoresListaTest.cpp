/*
 * Drives an editable list, a list box and a transparent bitmap through their public calls and
 * simulated input, and checks what comes out. The list's editing tests share a fixture: a click
 * opens an editor in a cell, the editor is found as the widget holding the focus, and each
 * finished edit is read from the CelulaEditada signal as row, column and text. The remaining tests
 * build their own objects and show no window.
 */
#include "support/EditoresPerdidos.h"
#include "support/Screens.h"

#include "controls/ComboListCtrl.h"
#include "controls/HorizontalListBox.h"
#include "controls/TransBmp.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Lesson durations: "Aula #" read-only, "Nº Tempos Letivos" typed, "Sala" chosen from a list.
class ComboListTest : public ::testing::Test {
protected:
    void SetUp() override {
        lista.resize(360, 160);
        lista.AddColumn(QStringLiteral("Aula #"));
        lista.AddColumn(QStringLiteral("Nº Tempos Letivos"));
        lista.AddColumn(QStringLiteral("Sala"));
        lista.setColumnWidth(2, 90);
        lista.SetReadOnlyColumn(0, true);
        lista.SetComboColumn(2, true);
        // The list asks for a column's choices through this callback; noting the column lets a
        // test check when it was asked and for which one.
        lista.SetComboItems([this](int coluna) {
            pedidos << coluna;
            return QStringList{" ", "S1", "S2", "LAB"};
        });
        for (int i = 0; i < 3; ++i) {
            // Column 0 is written first because that adds the row; the other columns only fill a
            // row that already exists.
            lista.SetCellText(i, 0, QString::number(i + 1));
            lista.SetCellText(i, 1, i == 0 ? QStringLiteral("2") : QStringLiteral("1"));
            lista.SetCellText(i, 2, QStringLiteral("S1"));
        }
        lista.show();
        QApplication::setActiveWindow(&lista);
        // The clicks, and the focus that EditorAberto reads, need the window to be up and active.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&lista));
    }
    // Every way out ended each edit once.
    void TearDown() override { EXPECT_EQ(perdidos.Avisos(), QStringList()); }
    void Clica(int row, int coluna, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QRect r = lista.visualRect(lista.model()->index(row, coluna));
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, mods, r.center());
    }
    // Null both when the list has the focus and when nothing has it, so an editor that opens
    // without taking the focus counts as not open.
    QWidget* EditorAberto() const {
        return QApplication::focusWidget() != &lista ? QApplication::focusWidget() : nullptr;
    }

    // Declared before the list, so it is built first and destroyed after it.
    CEditoresPerdidos perdidos;
    CComboListCtrl lista;
    QList<int> pedidos;
};

TEST_F(ComboListTest, TypedCellsReachTheOwnerAndEscapeGivesBackTheOpeningText) {
    QSignalSpy editadas(&lista, &CComboListCtrl::CelulaEditada);
    // A click on a row that is not current makes it current and opens the cell's edit box.
    Clica(1, 1);
    auto* edit = qobject_cast<QLineEdit*>(EditorAberto());
    ASSERT_NE(edit, nullptr);
    // The old text opens selected, so typing replaces it: 3 gives "3", not "13".
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(edit, QStringLiteral("3"));
    SaveScreen(&lista, QStringLiteral("combolist_edicao"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(editadas.size(), 1);
    EXPECT_EQ(editadas[0], (QList<QVariant>{1, 1, QStringLiteral("3")}));
    EXPECT_EQ(lista.GetCellText(1, 1), QStringLiteral("3"));

    // Escape: the cell keeps its text and the owner is still told.
    Clica(1, 1);
    edit = qobject_cast<QLineEdit*>(EditorAberto());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_EQ(editadas.size(), 2);
    // The typed x is dropped, and the report carries the 3 stored by the first edit, not the 1
    // from SetUp.
    EXPECT_EQ(editadas[1], (QList<QVariant>{1, 1, QStringLiteral("3")}));
    EXPECT_EQ(lista.GetCellText(1, 1), QStringLiteral("3"));

    // A click elsewhere ends the edit with what was typed.
    Clica(2, 1);
    edit = qobject_cast<QLineEdit*>(EditorAberto());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("4"));
    // Moving the focus to the list is what ends this edit; pending events run before the reports
    // are counted.
    lista.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(editadas.size(), 3);
    EXPECT_EQ(editadas[2], (QList<QVariant>{2, 1, QStringLiteral("4")}));
}

TEST_F(ComboListTest, ComboColumnsOfferTheOwnersItemsAndOtherClicksOpenNothing) {
    QSignalSpy editadas(&lista, &CComboListCtrl::CelulaEditada);
    Clica(0, 2);
    auto* combo = qobject_cast<QComboBox*>(EditorAberto());
    ASSERT_NE(combo, nullptr);
    // Opening the editor asked once, for column 2; filling the cells in SetUp asked nothing.
    EXPECT_EQ(pedidos, (QList<int>{2}));
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText(), QStringLiteral("S1"));
    SaveScreen(&lista, QStringLiteral("combolist_combo"));
    // Escape reports the opening text.
    QTest::keyClick(combo, Qt::Key_Down);
    // Down has already moved the choice from S1 to S2, so S1 in the report shows that Escape undid
    // it.
    QTest::keyClick(combo, Qt::Key_Escape);
    ASSERT_EQ(editadas.size(), 1);
    EXPECT_EQ(editadas[0], (QList<QVariant>{0, 2, QStringLiteral("S1")}));
    // Choosing an item in the drop-down's list ends the edit.
    Clica(0, 2);
    combo = qobject_cast<QComboBox*>(EditorAberto());
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    // Counted from zero, index 3 of the owner's four items is LAB.
    combo->setCurrentIndex(3);
    combo->hidePopup();
    QApplication::processEvents();
    ASSERT_EQ(editadas.size(), 2);
    EXPECT_EQ(editadas[1], (QList<QVariant>{0, 2, QStringLiteral("LAB")}));
    EXPECT_EQ(lista.GetCellText(0, 2), QStringLiteral("LAB"));

    // A read-only column, a Ctrl or Shift click and a list not editable open nothing.
    Clica(1, 0);
    EXPECT_EQ(EditorAberto(), nullptr);
    Clica(2, 1, Qt::ControlModifier);
    EXPECT_EQ(EditorAberto(), nullptr);
    Clica(2, 1, Qt::ShiftModifier);
    EXPECT_EQ(EditorAberto(), nullptr);
    // The Ctrl and Shift clicks still made row 2 current, though no editor opened.
    EXPECT_EQ(lista.currentRow(), 2);
    lista.SetEditLabels(false);
    Clica(2, 1);
    EXPECT_EQ(EditorAberto(), nullptr);
    EXPECT_EQ(editadas.size(), 2);
}

TEST(ComboListCtrlTest, SortedListsInsertRowsInPortugueseOrder) {
    CComboListCtrl lista;
    EXPECT_EQ(lista.AddColumn(QStringLiteral("Turma")), 0);
    // A new column is as wide as its title plus 15 pixels.
    EXPECT_EQ(lista.columnWidth(0), lista.fontMetrics().horizontalAdvance(QStringLiteral("Turma")) + 15);
    lista.AddColumn(QStringLiteral("Horas"));
    lista.SetOrdenada(true);
    // Every text is sent to row 0, yet each adds a row at its sorted place. Plain character code
    // order would give Zé, bruno, Álvaro instead.
    for (const char* t : {"Zé", "Álvaro", "bruno"})
        lista.SetCellText(0, 0, QString::fromUtf8(t));
    EXPECT_EQ(lista.GetCellText(0, 0), QStringLiteral("Álvaro"));
    EXPECT_EQ(lista.GetCellText(1, 0), QStringLiteral("bruno"));
    EXPECT_EQ(lista.GetCellText(2, 0), QStringLiteral("Zé"));
    EXPECT_TRUE(lista.SetCellText(2, 1, QStringLiteral("3")));
    // Rows 0 to 2 and columns 0 and 1 exist, so row 3 here and column 2 below are refused.
    EXPECT_FALSE(lista.SetCellText(3, 1, QStringLiteral("3")));
    EXPECT_FALSE(lista.SetCellText(0, 2, QStringLiteral("3")));
}

TEST(HorizontalListBoxTest, TheExtentFollowsTheWidestString) {
    CHorizontalListBox lista;
    // The width of one X is the margin added to the widest string, and the whole extent of an
    // empty list.
    const int x = lista.fontMetrics().horizontalAdvance(QStringLiteral("X"));
    EXPECT_EQ(lista.GetHorizontalExtent(), x);
    const QString curta = QStringLiteral("MAT"),
                  longa = QStringLiteral("Matemática Aplicada às Ciências Sociais"),
                  media = QStringLiteral("Matemática A");
    auto largura = [&](const QString& t) { return lista.fontMetrics().horizontalAdvance(t); };
    EXPECT_EQ(lista.AddString(curta), 0);
    EXPECT_EQ(lista.AddString(longa), 1);
    EXPECT_EQ(lista.AddString(media), 2);
    EXPECT_EQ(lista.GetHorizontalExtent(), largura(longa) + x);
    // Returns how many strings remain, here 2 of 3, or -1 for an index out of range. The extent
    // then shrinks to the widest string left.
    EXPECT_EQ(lista.DeleteString(1), 2);
    EXPECT_EQ(lista.GetHorizontalExtent(), largura(media) + x);
    EXPECT_EQ(lista.DeleteString(5), -1);
    lista.ResetContent();
    EXPECT_EQ(lista.count(), 0);
    EXPECT_EQ(lista.GetHorizontalExtent(), x);
}

TEST(TransBmpTest, PixelsOfTheTopLeftColourShowTheBackground) {
    // A white 8 by 6 drawing with a red line in column 3, rows 1 to 4; its top left pixel makes
    // white the transparent colour.
    QImage desenho(8, 6, QImage::Format_RGB32);
    desenho.fill(Qt::white);
    for (int y = 1; y < 5; ++y)
        desenho.setPixel(3, y, qRgb(200, 0, 0));
    CTransBmp bmp(QPixmap::fromImage(desenho));
    EXPECT_EQ(bmp.GetWidth(), 8);
    EXPECT_EQ(bmp.GetHeight(), 6);

    QImage fundo(20, 20, QImage::Format_RGB32);
    fundo.fill(qRgb(0, 0, 255));
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter p(&fundo);
        bmp.DrawTransparent(p, 5, 5);
    }
    // Drawn at (5, 5), so pixel (8, 7) is (3, 2) of the drawing, on the red line. The other three
    // fall on white at (0, 0), (4, 2) and the last corner (7, 5), and stay blue.
    EXPECT_EQ(fundo.pixel(8, 7), qRgb(200, 0, 0));
    EXPECT_EQ(fundo.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(fundo.pixel(9, 7), qRgb(0, 0, 255));
    EXPECT_EQ(fundo.pixel(12, 10), qRgb(0, 0, 255));
}

} // namespace
