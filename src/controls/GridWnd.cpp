/*
 * Draws a text grid and drives it by keys and mouse, taking the scroll bars' values as the first
 * row and column in view. updateGeometries sets the bars' ranges, AlinhaPrimeiros brings the
 * header offsets into line with their values, and the scrolling and selecting methods calculate
 * from those values. Keys arrive through keyPressEvent, except a plain or shifted Tab, which event
 * takes first. Column widths set by code, by the mouse or by fitting all end in SetColumnWidth,
 * whose m_bAjustando flag keeps its own resize signals from being handled as the user's.
 */
#include "controls/GridWnd.h"

#include "platform/MessageHandler.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Whole rows: black with white text while the grid has the focus; otherwise white, or light
// yellow on even rows. Texts are clipped to their cells.
class CGridDelegate : public QStyledItemDelegate {
public:
    explicit CGridDelegate(CGridWnd* grid) : QStyledItemDelegate(grid), m_pGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The selection outlives the loss of focus, so the state flag alone would leave the row
        // black; the focus is asked of the grid itself.
        const bool selected = (option.state & QStyle::State_Selected) && m_pGrid->hasFocus();
        // Rows are counted from 1 here, so index 1, the second row, is the first yellow one.
        const bool par = (index.row() + 1) % 2 == 0;
        painter->save();
        painter->fillRect(option.rect, selected ? QColor(Qt::black)
                                       : par    ? CGridWnd::CorPar()
                                                : QColor(Qt::white));
        painter->setPen(selected ? Qt::white : Qt::black);
        // The clip lasts until restore(); without the save and restore pair it would also cut the
        // cells painted next.
        painter->setClipRect(option.rect.adjusted(1, 1, -1, -1));
        painter->drawText(option.rect.adjusted(2, 1, -1, -1),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
        painter->restore();
    }

private:
    CGridWnd* m_pGrid;
};

} // namespace

CGridWnd::CGridWnd(QWidget* parent) : QTableView(parent), m_pModelo(new CGridModelo(this)) {
    setModel(m_pModelo);
    setItemDelegate(new CGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The bars count rows and columns.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // GetLinhasPorPagina divides by the default section size, which is right only while every row
    // has that same height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(3 * LarguraCaracter() + 4);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // This signal also comes when code changes a width, not just the mouse; OnSectionResized tells
    // the two apart by m_bAjustando.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CGridWnd::OnSectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &CGridWnd::AjustaColuna);
}

void CGridWnd::SetDados(const QStringList& cabecalhos, const std::vector<QStringList>* linhas) {
    m_pModelo->SetDados(cabecalhos, linhas);
}

int CGridWnd::LarguraCaracter() const {
    // Widths are divided by this value when they are turned into characters, so it must not be 0.
    return std::max(1, fontMetrics().averageCharWidth());
}

void CGridWnd::SetColumnWidth(int column, int chars) {
    if (column < 0 || column >= m_pModelo->columnCount() || chars < 0)
        return;
    // Qt reports hiding a column as a resize to 0. Without the flag, OnSectionResized would raise
    // that to one character and show the column again.
    m_bAjustando = true;
    if (chars == 0) {
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
        // The 2 extra pixels are taken off again by GetColumnWidthChars: at 7 pixels a character,
        // 10 characters make 72 pixels, and (72 - 2) / 7 gives 10 back.
        QTableView::setColumnWidth(column, chars * LarguraCaracter() + 2);
    }
    m_bAjustando = false;
}

int CGridWnd::GetColumnWidthChars(int column) const {
    return isColumnHidden(column) ? 0 : (columnWidth(column) - 2) / LarguraCaracter();
}

void CGridWnd::AjustaColuna(int column) {
    if (column < 0 || column >= m_pModelo->columnCount())
        return;
    int largura = fontMetrics().horizontalAdvance(
        m_pModelo->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    // Every row is measured, so the cost grows with the grid. The append row is counted in but has
    // no text and adds nothing.
    for (int r = 0; r < m_pModelo->rowCount(); ++r)
        largura =
            std::max(largura, fontMetrics().horizontalAdvance(m_pModelo->index(r, column).data().toString()));
    // The division rounds down and the added character covers the remainder: 75 pixels at 7 each
    // give 11 characters, a column of 79 pixels.
    SetColumnWidth(column, largura / LarguraCaracter() + 1);
}

void CGridWnd::OnSectionResized(int column, int, int newSize) {
    // SetColumnWidth below resizes the section again while this signal is still being handled; the
    // flag ends the nested call here.
    if (m_bAjustando)
        return;
    // The mouse sizes columns in whole characters, at least one.
    const int chars = std::max(1, (newSize - 2) / LarguraCaracter());
    // Dragging to 80 pixels at 7 a character gives 78 / 7 = 11 characters, and the column snaps to
    // 79 pixels.
    SetColumnWidth(column, chars);
}

void CGridWnd::SelectRow(int row) {
    if (row < 0 || row >= GetNumLinhas())
        return;
    Seleciona(row);
    scrollTo(m_pModelo->index(row, 0));
}

// The range is left to the callers, which pass data rows only. ClearAndSelect with Rows replaces
// the old selection by the whole row, although the current index is just its first cell.
void CGridWnd::Seleciona(int linha) {
    selectionModel()->setCurrentIndex(m_pModelo->index(linha, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CGridWnd::GetSelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int CGridWnd::GetSelectedCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

int CGridWnd::GetPrimeiraLinhaVisivel() const {
    return verticalScrollBar()->value();
}

int CGridWnd::GetLinhasPorPagina() const {
    // A row cut off at the bottom is not counted: 100 pixels with rows of 18 give 5. The minimum
    // of 1 lets the paging keys move even in a very low window.
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

void CGridWnd::updateGeometries() {
    // The base class must run first, since it sets ranges of its own that stop once the last rows
    // fill the view. The ranges set afterwards let 10 rows scroll to value 9, with the last data
    // row on top.
    QTableView::updateGeometries();
    const int linhas = GetNumLinhas();
    verticalScrollBar()->setRange(0, std::max(0, linhas - 1));
    verticalScrollBar()->setPageStep(GetLinhasPorPagina());
    horizontalScrollBar()->setRange(0, std::max(0, m_pModelo->columnCount() - 1));
    AlinhaPrimeiros();
}

void CGridWnd::scrollContentsBy(int dx, int dy) {
    // Qt sets the header offsets itself while scrolling, so they can be corrected only after this
    // call.
    QTableView::scrollContentsBy(dx, dy);
    AlinhaPrimeiros();
}

void CGridWnd::AlinhaPrimeiros() {
    const auto alinha = [](QHeaderView* cabecalho, const QScrollBar* barra) {
        // With no sections the upper bound of the clamp would be -1, below its lower bound, which
        // std::clamp does not allow.
        if (cabecalho->count() == 0)
            return false;
        const int visual = std::clamp(barra->value(), 0, cabecalho->count() - 1);
        const int posicao = cabecalho->sectionPosition(cabecalho->logicalIndex(visual));
        if (posicao < 0 || cabecalho->offset() == posicao)
            return false;
        cabecalho->setOffset(posicao);
        return true;
    };
    // Both results are taken before they are combined; calling alinha inside the || would skip the
    // columns whenever the rows had moved.
    const bool linhas = alinha(verticalHeader(), verticalScrollBar());
    const bool colunas = alinha(horizontalHeader(), horizontalScrollBar());
    if (linhas || colunas)
        viewport()->update();
}

bool CGridWnd::RolaLinhas(int n) {
    if (n == 0)
        return false;
    const int total = GetNumLinhas();
    const int topo = GetPrimeiraLinhaVisivel();
    if (total == 0) {
        MessageBeep(-1);
        return false;
    }
    // The two directions treat too long a step differently. Upward it is shortened: from top row
    // 3, n = 5 moves 3 rows. Downward it is refused whole: with 10 rows and top row 7, n = -5
    // would lead to 12, so the grid beeps and stays.
    if (n > 0) {
        if (topo == 0) {
            MessageBeep(-1);
            return false;
        }
        n = std::min(n, topo);
    } else if (topo - n >= total) {
        // The last data row may come up to the top, no further.
        MessageBeep(-1);
        return false;
    }
    verticalScrollBar()->setValue(topo - n);
    return true;
}

void CGridWnd::Pagina(bool paraTras) {
    const int pagina = GetLinhasPorPagina();
    const int topo = GetPrimeiraLinhaVisivel();
    const int seleccionada = GetSelectedRow();
    // The selected row's place in the view, -1 when it is out of view. With top row 10, a page of
    // 5 and row 12 selected the place is 2; a page down makes 15 the top row and selects row 17.
    const int lugar = seleccionada >= topo && seleccionada < topo + pagina ? seleccionada - topo : -1;
    if (!RolaLinhas(paraTras ? pagina : -pagina) || lugar < 0)
        return;
    const int linha = GetPrimeiraLinhaVisivel() + lugar;
    // Near the end that place may lie past the data: with only 16 rows, row 17 does not exist and
    // row 12 stays selected, now out of view.
    if (linha < GetNumLinhas())
        Seleciona(linha);
}

void CGridWnd::VaiParaLinha(int linha) {
    const int topo = GetPrimeiraLinhaVisivel();
    const int pagina = GetLinhasPorPagina();
    // Scrolls just far enough: with rows 10 to 14 in view, row 15 needs n = -1 and becomes the
    // last whole row. The append row can be scrolled into view this way too, while the selection
    // stays on its old row.
    if (linha < topo)
        RolaLinhas(topo - linha);
    else if (linha >= topo + pagina)
        RolaLinhas(-(linha - (topo + pagina) + 1));
    // The append row and the rows after it are never selected.
    if (linha < GetNumLinhas())
        Seleciona(linha);
}

void CGridWnd::RolaColuna(bool direita) {
    const QHeaderView* cabecalho = horizontalHeader();
    // The bar counts visual positions, while hiding is kept by logical index, hence the
    // conversion.
    const auto mostrada = [cabecalho](int visual) {
        return !cabecalho->isSectionHidden(cabecalho->logicalIndex(visual));
    };
    const int n = cabecalho->count();
    const int valor = horizontalScrollBar()->value();
    int alvo = -1;
    if (direita) {
        // The bar may stand on a hidden column, and then the next shown one is really the first in
        // view. With column 0 hidden and the bar at 0, the search must start after column 1;
        // otherwise column 1 would be the target and nothing would seem to move.
        int actual = valor;
        while (actual < n && !mostrada(actual))
            ++actual;
        for (int v = actual + 1; v < n && alvo < 0; ++v)
            if (mostrada(v))
                alvo = v;
    } else {
        for (int v = valor - 1; v >= 0 && alvo < 0; --v)
            if (mostrada(v))
                alvo = v;
    }
    if (alvo < 0) {
        MessageBeep(-1);
        return;
    }
    horizontalScrollBar()->setValue(alvo);
}

bool CGridWnd::event(QEvent* event) {
    // Tab would move the focus on; the grid keeps it and tells its owner.
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const bool tab = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab;
        // With Ctrl or Alt held, Tab goes on to Qt's usual handling.
        if (tab && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab may come as Key_Backtab or as Key_Tab with the modifier; both are reported
            // as shifted.
            const bool shift = tecla->key() == Qt::Key_Backtab || (tecla->modifiers() & Qt::ShiftModifier);
            emit teclaParaDono(9, shift ? 1 : 0);
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void CGridWnd::keyPressEvent(QKeyEvent* event) {
    // Without a current row, Up and Down count from the first row in view.
    const int actual = currentIndex().isValid() ? currentIndex().row() : GetPrimeiraLinhaVisivel();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No cell is editable: the current row is brought into view and the beep sounds.
        if (currentIndex().isValid())
            scrollTo(currentIndex());
        MessageBeep(-1);
        break;
    case Qt::Key_Escape:
        // One row back.
        RolaLinhas(1);
        break;
    case Qt::Key_Up:
        VaiParaLinha(std::max(0, actual - 1));
        break;
    case Qt::Key_Down:
        // From the last data row this asks for the append row, which is scrolled into view but not
        // selected.
        VaiParaLinha(actual + 1);
        break;
    case Qt::Key_Home:
        // Only the view moves; the selection stays on its row, as it does for End and Escape.
        RolaLinhas(GetPrimeiraLinhaVisivel());
        break;
    // With 20 rows and top row 4, n is -(20 - 1 - 4) = -15, which makes row 19 the top one.
    case Qt::Key_End:
        // The last data row first in view.
        RolaLinhas(-(GetNumLinhas() - 1 - GetPrimeiraLinhaVisivel()));
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (event->modifiers() & Qt::ControlModifier)
            emit teclaParaDono(event->key() == Qt::Key_PageUp ? 33 : 34, 4);
        else
            Pagina(event->key() == Qt::Key_PageUp);
        break;
    case Qt::Key_Left:
        RolaColuna(false);
        break;
    case Qt::Key_Right:
        RolaColuna(true);
        break;
    default:
        // Every other key is ignored.
        event->ignore();
        // Leaves before the accept() below, so that Qt offers the key to the parent widget.
        return;
    }
    event->accept();
}

void CGridWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        MessageBeep(-1);
        return;
    }
    // A double click on the append row does hit a cell, so it neither beeps nor sends the signal.
    if (index.row() < GetNumLinhas())
        emit rowDoubleClicked(index.row());
}

void CGridWnd::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The delegate's colour for the selected row depends on the focus, so gaining it calls for a
    // repaint, as losing it does below.
    viewport()->update();
}

void CGridWnd::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}
