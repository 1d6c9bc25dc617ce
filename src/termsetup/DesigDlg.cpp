/*
 * Runs a page that edits a list of names, with buttons and keys for adding, deleting, moving and
 * renaming rows. The constructor only builds the widgets; a derived page calls OnInitDialog from
 * its own constructor, which works out the lock and then fills the list through PreencheLista.
 * Keys pass through the event filter to OnKeydownLista, and edits arrive through itemChanged at
 * OnItemEditado. Changes made by code block the list's signals so that they are not taken for the
 * user's edits.
 */
#include "termsetup/DesigDlg.h"

#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"
#include "store/TabHora.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace {
// The name a row had before its edit.
constexpr int kNomeAnterior = Qt::UserRole + 1;
} // namespace

CDesigDlg::CDesigDlg(TabHora* tabHora, const QString& titulo, const QString& cabecalho, QWidget* parent)
    : CPaginaDesig(tabHora, titulo, parent), m_sCabecalho(cabecalho) {
    m_pLista = new CListCtrlEx(this);
    m_pLista->setObjectName(QStringLiteral("1043"));
    m_pLista->setHeaderLabels({cabecalho});
    m_pLista->header()->setStretchLastSection(true);
    m_pLista->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_pLista->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the page see a key before the list does.
    m_pLista->installEventFilter(this);
    m_pApagar = new QPushButton(QStringLiteral("A&pagar"), this);
    m_pApagar->setObjectName(QStringLiteral("1039"));
    m_pNovo = new QPushButton(QStringLiteral("&Novo"), this);
    m_pNovo->setObjectName(QStringLiteral("1038"));
    m_pSobe = new QPushButton(this);
    m_pSobe->setObjectName(QStringLiteral("1044"));
    m_pSobe->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_pSobe->setToolTip(QStringLiteral("Up"));
    m_pDesce = new QPushButton(this);
    m_pDesce->setObjectName(QStringLiteral("1045"));
    m_pDesce->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_pDesce->setToolTip(QStringLiteral("Down"));
    auto* grelha = new QGridLayout(this);
    grelha->addWidget(m_pLista, 0, 0, 5, 1);
    grelha->addWidget(m_pSobe, 0, 1);
    grelha->addWidget(m_pDesce, 1, 1);
    grelha->addWidget(m_pNovo, 3, 1);
    grelha->addWidget(m_pApagar, 4, 1);
    grelha->setRowStretch(2, 1);
    connect(m_pApagar, &QPushButton::clicked, this, &CDesigDlg::ApagaSeleccionados);
    connect(m_pNovo, &QPushButton::clicked, this, [this] { OnNovo(); });
    connect(m_pSobe, &QPushButton::clicked, this, &CDesigDlg::SobeItem);
    connect(m_pDesce, &QPushButton::clicked, this, &CDesigDlg::DesceItem);
    // Sent for a change to any data of a row, a check mark included, so the handler has to tell a
    // rename from the rest.
    connect(m_pLista, &QTreeWidget::itemChanged, this, &CDesigDlg::OnItemEditado);
}

void CDesigDlg::OnInitDialog() {
    CPaginaDesig::OnInitDialog();
    TabHora* tab = GetTabHora();
    const TEpoca* epoca = GetEpoca();
    // The first two tests guard the calls after them. The result is set before PreencheLista,
    // which may depend on it.
    m_bBloqueada =
        !tab || !epoca || epoca->IsConsolidada() || tab->LeGrelhaEpoca() || !epoca->GetSemanas().empty();
    for (QPushButton* b : {m_pSobe, m_pDesce, m_pNovo, m_pApagar})
        b->setEnabled(!m_bBloqueada);
    SetAPreencher(true);
    m_pLista->DeleteAllItems();
    PreencheLista();
    AjustaColuna();
    SetAPreencher(false);
    SetModificado(false);
}

// Takes the larger of the heading plus 15 pixels and the visible width, less a scroll bar when
// there are more than 10 rows. With a heading of 80, a view of 200 and a bar of 16, twelve rows
// give max(95, 184) = 184 and ten rows give 200.
void CDesigDlg::AjustaColuna() {
    const int largura = m_pLista->fontMetrics().horizontalAdvance(m_sCabecalho) + 15;
    const int barra = m_pLista->GetItemCount() > 10 ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    m_pLista->setColumnWidth(0, std::max(largura, m_pLista->viewport()->width() - barra));
}

QStringList CDesigDlg::GetNomes() const {
    QStringList nomes;
    for (int i = 0; i < m_pLista->GetItemCount(); ++i)
        nomes << m_pLista->GetCellText(i, 0);
    return nomes;
}

QTreeWidgetItem* CDesigDlg::Seleccionado() const {
    const QList<QTreeWidgetItem*> itens = m_pLista->selectedItems();
    return itens.isEmpty() ? nullptr : itens.front();
}

// A negative position, or one past the end, appends. The list owns the row afterwards.
QTreeWidgetItem* CDesigDlg::NovoItem(const QString& texto, int posicao) {
    auto* item = new QTreeWidgetItem({texto});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Remembered from the start, so emptying the name of a new row brings back its initial text.
    item->setData(0, kNomeAnterior, texto);
    const bool antes = m_pLista->blockSignals(true);
    if (posicao < 0 || posicao > m_pLista->GetItemCount())
        m_pLista->addTopLevelItem(item);
    else
        m_pLista->insertTopLevelItem(posicao, item);
    // Restores the former state instead of unblocking, so a caller that had blocked the signals
    // keeps them blocked.
    m_pLista->blockSignals(antes);
    return item;
}

bool CDesigDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pLista && event->type() == QEvent::KeyPress) {
        if (OnKeydownLista(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return CPaginaDesig::eventFilter(watched, event);
}

// Returns true when the key is used up. Insert and Delete are used up under the lock too, without
// effect, while F2 still renames; with no row selected the list handles the key itself.
bool CDesigDlg::OnKeydownLista(int tecla) {
    QTreeWidgetItem* item = Seleccionado();
    if (!item)
        return false;
    switch (tecla) {
    case Qt::Key_Insert:
        if (!m_bBloqueada)
            OnNovo();
        return true;
    case Qt::Key_Delete:
        if (!m_bBloqueada)
            ApagaSeleccionados();
        return true;
    case Qt::Key_F2:
        m_pLista->editItem(item, 0);
        return true;
    default:
        return false;
    }
}

// The new row takes the selected row's place and pushes it down: with row 2 selected, the new one
// becomes 2 and the old one 3. The lock is not tested here, so callers must do it.
QTreeWidgetItem* CDesigDlg::InsereItem(const QString& texto) {
    QTreeWidgetItem* seleccionado = Seleccionado();
    const int posicao = seleccionado ? m_pLista->indexOfTopLevelItem(seleccionado) : 0;
    QTreeWidgetItem* item = NovoItem(texto, posicao);
    m_pLista->setFocus();
    m_pLista->clearSelection();
    m_pLista->setCurrentItem(item);
    item->setSelected(true);
    m_pLista->editItem(item, 0);
    SetModificado(true);
    return item;
}

void CDesigDlg::ApagaSeleccionados() {
    const QList<int> linhas = m_pLista->GetSelectedRows();
    if (linhas.isEmpty())
        return;
    m_pLista->clearSelection();
    // Runs backwards because taking a row shifts those below it: for rows 1 and 3, removing 3
    // first leaves 1 valid. takeTopLevelItem gives up ownership, hence the delete.
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it)
        delete m_pLista->takeTopLevelItem(*it);
    SetModificado(true);
}

void CDesigDlg::SobeItem() {
    MoveItem(-1);
}

void CDesigDlg::DesceItem() {
    MoveItem(1);
}

// Does nothing at either end of the list, without a selection or under the lock.
void CDesigDlg::MoveItem(int passo) {
    QTreeWidgetItem* item = Seleccionado();
    if (!item || m_bBloqueada)
        return;
    const int linha = m_pLista->indexOfTopLevelItem(item);
    const int destino = linha + passo;
    if (destino < 0 || destino >= m_pLista->GetItemCount())
        return;
    const bool antes = m_pLista->blockSignals(true);
    m_pLista->takeTopLevelItem(linha);
    // The target index holds in both directions once the row is out. In A, B, C, moving B down
    // leaves A, C and inserts at 2 for A, C, B; moving it up inserts at 0 for B, A, C.
    m_pLista->insertTopLevelItem(destino, item);
    m_pLista->blockSignals(antes);
    m_pLista->clearSelection();
    // Taking the row out dropped its selection, so it is chosen again and can be moved repeatedly.
    m_pLista->setCurrentItem(item);
    item->setSelected(true);
    SetModificado(true);
}

// Compares the text with the remembered name. An unchanged text means something else changed and
// goes to OnItemChanged. Turning "Novo" into "" puts "Novo" back and leaves the page unmarked;
// turning it into another name stores that as the remembered one, marks the page and calls
// OnEndLabelEdit.
void CDesigDlg::OnItemEditado(QTreeWidgetItem* item, int) {
    const QString anterior = item->data(0, kNomeAnterior).toString();
    const QString texto = item->text(0);
    if (texto == anterior) {
        OnItemChanged(item);
        return;
    }
    // Both setText and setData send itemChanged, which would re-enter this method and pass for a
    // change other than a rename.
    const bool antes = m_pLista->blockSignals(true);
    if (texto.isEmpty())
        item->setText(0, anterior);
    else
        item->setData(0, kNomeAnterior, texto);
    m_pLista->blockSignals(antes);
    if (!texto.isEmpty()) {
        SetModificado(true);
        OnEndLabelEdit(item);
    }
}

void CDesigDlg::OnEndLabelEdit(QTreeWidgetItem*) {}
