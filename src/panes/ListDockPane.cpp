/*
 * Keeps a list widget and a vector of row values in step. A click or a change of the current row
 * sets m_nSelecionada, and GetSelectedItem translates that row through m_Ordem. A heading click
 * reorders m_Ordem by the texts on show and then has the subclass's FillList rebuild the rows, so
 * row i must show entry m_Ordem[i] whenever a sort begins.
 */
#include "panes/ListDockPane.h"

#include "controls/LigaItem.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QTreeWidget>

CListDockPane::CListDockPane(const QString& titulo, QWidget* dono)
    : QDockWidget(titulo, dono), m_pDono(dono), m_pLista(new QTreeWidget(this)) {
    m_pLista->setRootIsDecorated(false);
    m_pLista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pLista->header()->setSectionsClickable(true);
    m_pLista->header()->setSortIndicatorShown(true);
    // Lets the pane see key presses before the list handles them.
    m_pLista->installEventFilter(this);
    setWidget(m_pLista);
    setMinimumWidth(120);
    LigaItem(m_pLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_nSelecionada = m_pLista->indexOfTopLevelItem(item);
        emit comando(ComandoEscolha);
    });
    // Moving by keyboard updates the row without sending the command. A null item leaves the last
    // row remembered.
    connect(m_pLista, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            m_nSelecionada = m_pLista->indexOfTopLevelItem(item);
    });
    connect(m_pLista->header(), &QHeaderView::sectionClicked, this, &CListDockPane::OnHeadingClicked);
}

CListDockPane::~CListDockPane() = default;

QString CListDockPane::GetRowText(int row) const {
    const QTreeWidgetItem* item = m_pLista->topLevelItem(row);
    return item ? item->text(0) : QString();
}

void CListDockPane::DeleteAllRows() {
    m_pLista->blockSignals(true);
    m_pLista->clear();
    m_pLista->blockSignals(false);
}

// A column without a declared type, or a negative one, compares as text.
int CListDockPane::GetColumnType(int coluna) const {
    return coluna < 0 || coluna >= static_cast<int>(m_Tipos.size()) ? TipoTexto
                                                                    : m_Tipos[static_cast<size_t>(coluna)];
}

// A remembered row can lie past the end once the list has shrunk; that gives -1, as does no
// selection.
int CListDockPane::GetSelectedItem() const {
    if (m_nSelecionada < 0 || m_nSelecionada >= static_cast<int>(m_Ordem.size()))
        return -1;
    return m_Ordem[static_cast<size_t>(m_nSelecionada)];
}

// An insertion sort over two parallel lists: each text goes before the first one that must follow
// it, and its row value goes to the same place. Equal keys never stop the search, so they keep
// their order. Ascending numbers 10, 9, 10 become 10, then 9 10, then 9 10 10 with the later 10
// last.
void CListDockPane::SortByColumn(int coluna, bool ascendente) {
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Portugal)};
    const int tipo = GetColumnType(coluna);
    QStringList textos;
    std::vector<int> valores;
    for (size_t i = 0; i < m_Ordem.size(); ++i) {
        const QTreeWidgetItem* item = m_pLista->topLevelItem(static_cast<int>(i));
        const QString texto = item ? item->text(coluna).trimmed() : QString();
        int pos = 0;
        for (; pos < textos.size(); ++pos) {
            bool para = false;
            if (tipo == TipoTexto) {
                const int c = collator.compare(texto, textos[pos]);
                para = ascendente ? c < 0 : c > 0;
            } else if (tipo == TipoNumero) {
                // A text that is not a number converts to 0 and sorts as zero.
                const long a = texto.toLong(), b = textos[pos].toLong();
                para = ascendente ? a < b : a > b;
            }
            if (para)
                break;
        }
        textos.insert(pos, texto);
        valores.insert(valores.begin() + pos, m_Ordem[i]);
    }
    m_Ordem = std::move(valores);
}

void CListDockPane::OnHeadingClicked(int coluna) {
    // The first click on a column sorts ascending, the second descending; moving to another column
    // starts ascending again.
    const bool ascendente = !(m_nColunaOrdenada == coluna && m_bAscendente);
    SortByColumn(coluna, ascendente);
    m_nColunaOrdenada = coluna;
    m_bAscendente = ascendente;
    m_pLista->header()->setSortIndicator(coluna, ascendente ? Qt::AscendingOrder : Qt::DescendingOrder);
    FillList();
    m_pLista->viewport()->update();
}

bool CListDockPane::eventFilter(QObject* obj, QEvent* event) {
    if (obj == m_pLista && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Sends command 0 instead of the choice command, and consumes the key so that the list
            // does not act on it.
            emit comando(0);
            return true;
        }
    }
    return QDockWidget::eventFilter(obj, event);
}
