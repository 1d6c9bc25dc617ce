#include "controls/GridWnd.h"

#include "platform/MessageHandler.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Whole rows: black with white text while the grid has the focus; otherwise white, or light
// yellow on even rows. Texts are clipped to their cells.
class CGridDelegate : public QStyledItemDelegate {
public:
    explicit CGridDelegate(CGridWnd* grid) : QStyledItemDelegate(grid), m_pGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = (option.state & QStyle::State_Selected) && m_pGrid->hasFocus();
        const bool par = (index.row() + 1) % 2 == 0;
        painter->save();
        painter->fillRect(option.rect, selected ? QColor(Qt::black)
                                       : par    ? CGridWnd::CorPar()
                                                : QColor(Qt::white));
        painter->setPen(selected ? Qt::white : Qt::black);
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
    // The vertical bar counts rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(3 * LarguraCaracter() + 4);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CGridWnd::OnSectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &CGridWnd::AjustaColuna);
}

void CGridWnd::SetDados(const QStringList& cabecalhos, const std::vector<QStringList>* linhas) {
    m_pModelo->SetDados(cabecalhos, linhas);
}

int CGridWnd::LarguraCaracter() const {
    return std::max(1, fontMetrics().averageCharWidth());
}

void CGridWnd::SetColumnWidth(int column, int chars) {
    if (column < 0 || column >= m_pModelo->columnCount() || chars < 0)
        return;
    m_bAjustando = true;
    if (chars == 0) {
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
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
    for (int r = 0; r < m_pModelo->rowCount(); ++r)
        largura =
            std::max(largura, fontMetrics().horizontalAdvance(m_pModelo->index(r, column).data().toString()));
    SetColumnWidth(column, largura / LarguraCaracter() + 1);
}

void CGridWnd::OnSectionResized(int column, int, int newSize) {
    if (m_bAjustando)
        return;
    // The mouse sizes columns in whole characters, at least one.
    const int chars = std::max(1, (newSize - 2) / LarguraCaracter());
    SetColumnWidth(column, chars);
}

void CGridWnd::SelectRow(int row) {
    if (row < 0 || row >= m_pModelo->rowCount())
        return;
    const QModelIndex index = m_pModelo->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int CGridWnd::GetSelectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int CGridWnd::GetSelectedCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

void CGridWnd::keyPressEvent(QKeyEvent* event) {
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    const int last = m_pModelo->rowCount() - 1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No cell is editable: the current row is brought into view and the beep sounds.
        if (currentIndex().isValid())
            scrollTo(currentIndex());
        MessageBeep(-1);
        return;
    case Qt::Key_Escape:
        // One row back.
        if (verticalScrollBar()->value() > verticalScrollBar()->minimum())
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else
            MessageBeep(-1);
        return;
    case Qt::Key_Up:
        if (row == 0) {
            MessageBeep(-1);
            return;
        }
        break;
    case Qt::Key_Down:
        // The last row stays selected: there is no row after it.
        if (row >= last) {
            MessageBeep(-1);
            return;
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (event->modifiers() & Qt::ControlModifier)
            break;
        Pagina(event->key());
        return;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void CGridWnd::Pagina(int tecla) {
    QScrollBar* barra = verticalScrollBar();
    const int total = m_pModelo->rowCount();
    const int topo = std::max(0, rowAt(0));
    if (total == 0) {
        MessageBeep(-1);
        return;
    }
    // The rows wholly in view.
    int pagina = 0;
    for (int r = topo; r < total && rowViewportPosition(r) + rowHeight(r) <= viewport()->height(); ++r)
        ++pagina;
    pagina = std::max(1, pagina);
    const int actual = currentIndex().isValid() ? currentIndex().row() : topo;
    switch (tecla) {
    case Qt::Key_Home:
        // Back to the first row; the selection stays on its row.
        if (topo == 0)
            MessageBeep(-1);
        else
            barra->setValue(barra->minimum());
        return;
    case Qt::Key_End:
        // The last rows in view.
        barra->setValue(barra->maximum());
        return;
    case Qt::Key_PageUp: {
        if (topo == 0) {
            MessageBeep(-1);
            return;
        }
        const int n = std::min(pagina, topo);
        const int alvo = std::max(0, actual - n);
        barra->setValue(barra->value() - n);
        selectionModel()->setCurrentIndex(m_pModelo->index(alvo, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    case Qt::Key_PageDown: {
        // No further than the last row at the top.
        if (topo + pagina >= total) {
            MessageBeep(-1);
            return;
        }
        const int alvo = std::min(total - 1, actual + pagina);
        barra->setValue(barra->value() + pagina);
        selectionModel()->setCurrentIndex(m_pModelo->index(alvo, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    default:
        return;
    }
}

void CGridWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        MessageBeep(-1);
        return;
    }
    emit rowDoubleClicked(index.row());
}

void CGridWnd::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void CGridWnd::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}
