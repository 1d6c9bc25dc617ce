#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include "controls/GridPaginador.h"
#include "controls/GridWnd.h"
#include "platform/TextoCsv.h"

#include <QApplication>
#include <QHeaderView>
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

TEST_F(GridWndTest, KeysStopAtTheEndsAndEnterBeeps) {
    grid.SelectRow(3);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.GetSelectedRow(), 3);
    EXPECT_EQ(recorder->beeps, 1);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(recorder->beeps, 2);
    EXPECT_EQ(grid.GetSelectedRow(), 2);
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
