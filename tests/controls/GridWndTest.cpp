#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include "controls/GridPaginador.h"
#include "controls/GridWnd.h"
#include "platform/TextoCsv.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GridWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= 4; ++i)
            linhas.push_back(
                {QStringLiteral("Docente %1").arg(i), i == 2 ? QStringLiteral("10A1/10A") : QString()});
        grid.SetDados({QStringLiteral("Nome"), QStringLiteral("D1 -- H1")}, &linhas);
        grid.SetColumnWidth(0, 20);
        grid.SetColumnWidth(1, 8);
        grid.resize(400, 200);
        grid.show();
        QApplication::setActiveWindow(&grid);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
    }

    ScopedMessageRecorder recorder;
    std::vector<QStringList> linhas;
    CGridWnd grid;
};

TEST_F(GridWndTest, EvenRowsAreLightYellowAndTheSelectedRowBlackWhileFocused) {
    grid.SelectRow(0);
    QApplication::processEvents();
    const QImage imagem = grid.viewport()->grab().toImage();
    const int x = grid.columnViewportPosition(1) + 3;
    EXPECT_EQ(QColor(imagem.pixel(x, grid.rowViewportPosition(1) + 3)), CGridWnd::CorPar());
    EXPECT_EQ(QColor(imagem.pixel(x, grid.rowViewportPosition(2) + 3)), QColor(Qt::white));
    EXPECT_EQ(QColor(imagem.pixel(x, grid.rowViewportPosition(0) + 3)), QColor(Qt::black));
    EXPECT_EQ(grid.model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("4"));
    SaveScreen(&grid, QStringLiteral("grid_focado"));
}

// Home brings the first row to the top, End the last data row; the paging keys scroll by the rows
// wholly in view, keep the selection at its place on the screen and beep only where a page would
// put no data row at the top.
TEST_F(GridWndTest, HomeEndAndThePagingKeysScrollTheRows) {
    for (int i = 5; i <= 40; ++i)
        linhas.push_back({QStringLiteral("Docente %1").arg(i), QString()});
    grid.SetDados({QStringLiteral("Nome"), QStringLiteral("D1 -- H1")}, &linhas);
    QApplication::processEvents();
    grid.SelectRow(0);
    const int pagina = grid.GetLinhasPorPagina();
    ASSERT_GT(pagina, 2);
    ASSERT_LT(pagina, 20);
    // Whole rows: the page is what the viewport shows entirely.
    EXPECT_EQ(pagina, grid.viewport()->height() / grid.rowHeight(0));

    // At the top Home has nothing to do.
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(recorder->beeps, 0);
    QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_EQ(recorder->beeps, 1);
    for (int topo = pagina; topo < 40; topo += pagina) {
        QTest::keyClick(&grid, Qt::Key_PageDown);
        EXPECT_EQ(grid.GetPrimeiraLinhaVisivel(), topo);
        EXPECT_EQ(grid.rowAt(0), topo);
        EXPECT_EQ(grid.GetSelectedRow(), topo) << "the selection stays first on the screen";
    }
    EXPECT_EQ(recorder->beeps, 1);
    const int ultimoTopo = grid.GetPrimeiraLinhaVisivel();
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_EQ(recorder->beeps, 2);
    EXPECT_EQ(grid.GetPrimeiraLinhaVisivel(), ultimoTopo);
    QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_EQ(grid.GetPrimeiraLinhaVisivel(), ultimoTopo - pagina);
    EXPECT_EQ(grid.GetSelectedRow(), ultimoTopo - pagina);

    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.rowAt(0), 0);
    EXPECT_EQ(grid.GetSelectedRow(), ultimoTopo - pagina);
    // End: the last data row first in view, the append row under it; the selection stays.
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.GetPrimeiraLinhaVisivel(), 39);
    EXPECT_EQ(grid.rowAt(0), 39);
    EXPECT_EQ(grid.rowAt(grid.rowHeight(0) + 1), 40);
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 39);
    EXPECT_EQ(grid.GetSelectedRow(), ultimoTopo - pagina);
    SaveScreen(&grid, QStringLiteral("grid_fim"));
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(recorder->beeps, 2);
    // The bar's end is the same place.
    grid.verticalScrollBar()->setValue(0);
    grid.verticalScrollBar()->setValue(39);
    EXPECT_EQ(grid.rowAt(0), 39);
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(grid.rowAt(0), 38);
}

// After the last row the append row, "<n>*", which neither the keys nor the mouse select.
TEST_F(GridWndTest, TheAppendRowFollowsTheLastRowAndIsNeverSelected) {
    QApplication::processEvents();
    EXPECT_EQ(grid.GetNumLinhas(), 4);
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(grid.model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("4"));
    EXPECT_EQ(grid.model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("5*"));
    grid.SelectRow(3);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetSelectedRow(), 3);
    grid.SelectRow(4);
    EXPECT_EQ(grid.GetSelectedRow(), 3);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.visualRect(grid.model()->index(4, 0)).center());
    EXPECT_EQ(grid.GetSelectedRow(), 3);
    QSignalSpy duplo(&grid, &CGridWnd::rowDoubleClicked);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                       grid.visualRect(grid.model()->index(4, 0)).center());
    EXPECT_TRUE(duplo.isEmpty());
    EXPECT_EQ(recorder->beeps, 0);
    SaveScreen(&grid, QStringLiteral("grid_linha_nova"));
}

// Tab and Ctrl with the paging keys are the owner's: the grid keeps the focus, the selection and
// its rows where they are.
TEST_F(GridWndTest, TabAndCtrlPagingGoToTheOwner) {
    QApplication::processEvents();
    grid.SelectRow(1);
    const QModelIndex antes = grid.currentIndex();
    QSignalSpy dono(&grid, &CGridWnd::teclaParaDono);
    QTest::keyClick(&grid, Qt::Key_Tab);
    QTest::keyClick(&grid, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(dono.size(), 4);
    const int esperado[4][2] = {{9, 0}, {9, 1}, {33, 4}, {34, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dono[i][0].toInt(), esperado[i][0]) << i;
        EXPECT_EQ(dono[i][1].toInt(), esperado[i][1]) << i;
    }
    EXPECT_EQ(grid.currentIndex(), antes);
    EXPECT_EQ(grid.GetPrimeiraLinhaVisivel(), 0);
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(recorder->beeps, 0);
}

// Left and Right move one column; the last column may stand alone at the left; either end beeps.
TEST_F(GridWndTest, ColumnsScrollOneAtATimeAndBeepAtTheEnds) {
    QApplication::processEvents();
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(recorder->beeps, 1);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 1);
    EXPECT_EQ(grid.columnAt(0), 1);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(recorder->beeps, 2);
    EXPECT_EQ(grid.columnAt(0), 1);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.columnAt(0), 0);
    EXPECT_EQ(recorder->beeps, 2);
}

// Up and Down stop at the first and the last data row without a sound; Enter beeps.
TEST_F(GridWndTest, KeysStopAtTheEndsAndEnterBeeps) {
    grid.SelectRow(3);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetSelectedRow(), 3);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(recorder->beeps, 1);
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    grid.SelectRow(0);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.GetSelectedRow(), 0);
    EXPECT_EQ(recorder->beeps, 1);
}

TEST_F(GridWndTest, ColumnsSizeInWholeCharacters) {
    const int cw = grid.LarguraCaracter();
    EXPECT_EQ(grid.columnWidth(0), 20 * cw + 2);
    // A header border double-click fits the widest text + 1 character.
    grid.AjustaColuna(1);
    const int widest = grid.fontMetrics().horizontalAdvance(QStringLiteral("10A1/10A"));
    EXPECT_EQ(grid.GetColumnWidthChars(1),
              std::max(widest, grid.fontMetrics().horizontalAdvance(QStringLiteral("D1 -- H1"))) / cw + 1);
    // Mouse resizing snaps to characters.
    grid.horizontalHeader()->resizeSection(0, 10 * cw + cw / 2 + 2);
    EXPECT_EQ(grid.columnWidth(0), 10 * cw + 2);
}

TEST_F(GridWndTest, DoubleClickOnARowReportsItAndElsewhereBeeps) {
    QSignalSpy spy(&grid, &CGridWnd::rowDoubleClicked);
    const QRect r = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.front().front().toInt(), 1);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(390, 190));
    EXPECT_EQ(recorder->beeps, 1);
}

TEST(GridPaginadorTest, StripsThenRowBlocks) {
    SGridLayout l;
    // Key column 1000; six data columns of 1000 pixels: two fit beside the key column on a
    // 4500-pixel page (2 x 500 + 1000 + 2 x 1200 = 4400), so three strips.
    l.larguras = {1000, 1000, 1000, 1000, 1000, 1000, 1000};
    l.larguraPagina = 4500;
    l.numLinhas = 60;
    l.linhasPorPagina = 25;
    const std::vector<SGridPagina> paginas = PaginaGrid(l);
    ASSERT_EQ(paginas.size(), 9u);
    const int esperado[9][4] = {{1, 2, 0, 25},  {1, 2, 25, 25}, {1, 2, 50, 10}, {3, 4, 0, 25}, {3, 4, 25, 25},
                                {3, 4, 50, 10}, {5, 6, 0, 25},  {5, 6, 25, 25}, {5, 6, 50, 10}};
    for (size_t i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paginas[i].faixa, static_cast<int>(i / 3));
        EXPECT_EQ(paginas[i].primeiraColuna, esperado[i][0]);
        EXPECT_EQ(paginas[i].ultimaColuna, esperado[i][1]);
        EXPECT_EQ(paginas[i].primeiraLinha, esperado[i][2]);
        EXPECT_EQ(paginas[i].numLinhas, esperado[i][3]);
    }
    // No rows: one page per strip.
    l.numLinhas = 0;
    EXPECT_EQ(PaginaGrid(l).size(), 3u);
    // A first column wider than the page is still printed on the first strip.
    l.larguras = {1000, 9000};
    EXPECT_EQ(PaginaGrid(l).front().ultimaColuna, 1);
}

TEST(TextoCsvTest, Windows1252WithQuotedFields) {
    EXPECT_EQ(TextoCsv::Linha({QStringLiteral("João"), QStringLiteral("Silva; Ana"), QStringLiteral("a\"b")}),
              QByteArray("Jo\xE3o;\"Silva; Ana\";\"a\"\"b\";\r\n"));
    EXPECT_EQ(TextoCsv::ParaWindows1252(QStringLiteral("€ ✓")), QByteArray("\x80 ?"));
}

} // namespace
