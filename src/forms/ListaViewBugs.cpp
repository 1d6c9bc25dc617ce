/*
 * Fills a two-column tree once, in the constructor, and derives a preferred window size from the
 * column widths and the screen.
 */
#include "forms/ListaViewBugs.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The highlight text colour of the marked rows.
const QColor kRealce(128, 37, 0);

} // namespace

CListaViewBugs::CListaViewBugs(const std::vector<BugData>& linhas, const QStringList& colunas,
                               QWidget* parent)
    : COrvoView(parent), m_pLista(new QTreeWidget(this)) {
    m_pLista->setRootIsDecorated(false);
    m_pLista->setColumnCount(2);
    m_pLista->setHeaderLabels(colunas);
    m_pLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pLista->setUniformRowHeights(true);
    for (const BugData& b : linhas) {
        // Giving the tree as parent appends the item and makes the tree its owner.
        auto* item = new QTreeWidgetItem(m_pLista, QStringList{b.registo, b.erro});
        if (b.marca == 1) {
            item->setForeground(0, QBrush(kRealce));
            item->setForeground(1, QBrush(kRealce));
        }
    }
    // Measured after the rows exist, since sizeHint reads these widths.
    m_pLista->resizeColumnToContents(0);
    m_pLista->resizeColumnToContents(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pLista);
}

QSize CListaViewBugs::sizeHint() const {
    const QScreen* ecra = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize disponivel = ecra ? ecra->availableSize() : QSize(1024, 768);
    const int conteudo = m_pLista->columnWidth(0) + m_pLista->columnWidth(1) + 40;
    // On a screen 1200 wide the limits are 400 and 800: columns of 300 and 200 give 540 with the
    // margin, while wider contents stop at 800.
    const int largura = std::clamp(conteudo, disponivel.width() / 3, disponivel.width() * 2 / 3);
    return {largura, std::max(200, disponivel.height() / 3)};
}
