/*
 * Lists the children of one parent term and returns the rows selected at OK. CarregaEpocas stores
 * number, sigla and start date as data on each row, so sorting and the answer do not depend on the
 * displayed text. It also fills m_Tipos, which tells OrdenaColuna how each column compares.
 * Because accept reads the rows from top to bottom, sorting changes the order of the result. The
 * result vector belongs to the caller and may be null.
 */
#include "termsetup/DlgEpoca.h"

#include "controls/LigaItem.h"
#include "framework/OrvoIcons.h"
#include "termsetup/EpocaLinhas.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// All four are stored on column 0, whichever column shows the value. The date is kept as a number,
// with its validity beside it.
enum { PapelNumero = Qt::UserRole, PapelSigla, PapelData, PapelDataValida };

// Less-than of two rows by a compare kind; an invalid date compares equal to anything.
bool Menor(const QTreeWidgetItem* a, const QTreeWidgetItem* b, int tipo) {
    // Strings compare by character code, not by the rules of the language: "B" comes before "a",
    // and "Z" before an accented capital.
    if (tipo == CDlgEpoca::CompararSigla)
        return a->data(0, PapelSigla).toString() < b->data(0, PapelSigla).toString();
    if (!a->data(0, PapelDataValida).toBool() || !b->data(0, PapelDataValida).toBool())
        return false;
    return a->data(0, PapelData).toDouble() < b->data(0, PapelData).toDouble();
}

} // namespace

CDlgEpoca::CDlgEpoca(CADODatabase* db, std::vector<int>* resultado, bool multipla, QWidget* parent, int pai,
                     bool mostraDistancias)
    : QDialog(parent), m_pResultado(resultado), m_nPai(pai), m_bDistancias(mostraDistancias) {
    setWindowTitle(QStringLiteral("Épocas"));
    if (m_pResultado)
        m_pResultado->clear();

    m_pLista = new QTreeWidget(this);
    m_pLista->setObjectName(QStringLiteral("1042"));
    m_pLista->setRootIsDecorated(false);
    m_pLista->setSelectionMode(multipla ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    m_pLista->header()->setSectionsClickable(true);
    m_pLista->header()->setSortIndicatorShown(false);
    // The list's own sorting stays off, so rows keep the order in which they were read until
    // OrdenaColuna runs.
    connect(m_pLista->header(), &QHeaderView::sectionClicked, this, &CDlgEpoca::OrdenaColuna);
    LigaItem(m_pLista, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });

    m_pDistancias = new QCheckBox(QStringLiteral("Distâncias entre si"), this);
    m_pDistancias->setObjectName(QStringLiteral("1072"));
    m_pDistancias->setVisible(false);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &CDlgEpoca::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLista, 1);
    layout->addWidget(m_pDistancias);
    layout->addWidget(botoes);
    setMinimumSize(212, 304);
    resize(300, 360);

    CarregaEpocas(db);
    m_pDistancias->setVisible(mostraDistancias);
}

void CDlgEpoca::CarregaEpocas(CADODatabase* db) {
    // Starts from the dialog's initial width of 300. With a scroll bar of 16 pixels, the single
    // column of weeks gets 296 - 16 = 280, and the two columns of terms get 148 - 16 = 132 each.
    const int largura = 300 - 2 * 2;
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (m_nPai > 0) {
        m_pLista->setHeaderLabels({QStringLiteral("Semanas")});
        m_pLista->setColumnWidth(0, largura - barra);
        m_Tipos = {CompararData};
    } else {
        m_pLista->setHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Data")});
        m_pLista->setColumnWidth(0, largura / 2 - barra);
        m_pLista->setColumnWidth(1, largura / 2 - barra);
        // One entry for each column, in column order; OrdenaColuna also takes its range check from
        // this size.
        m_Tipos = {CompararSigla, CompararData};
    }
    const QIcon icone = COrvoIcons::Epoca();
    for (const SEpocaLinha& linha : LeEpocasFilhas(db, m_nPai)) {
        const QString data = linha.dataInicio.Format(QStringLiteral("%d / %m / %Y"));
        auto* item = new QTreeWidgetItem(m_pLista);
        item->setIcon(0, icone);
        // A week shows its start date in place of its sigla, but the sigla is still stored below
        // for GetEpocaEscolhida.
        item->setText(0, m_nPai > 0 ? data : linha.sigla);
        if (m_nPai <= 0)
            item->setText(1, data);
        item->setData(0, PapelNumero, linha.numEpoca);
        item->setData(0, PapelSigla, linha.sigla);
        item->setData(0, PapelData, linha.dataInicio.GetOleDate());
        item->setData(0, PapelDataValida, linha.dataInicio.IsValid());
    }
}

void CDlgEpoca::OrdenaColuna(int coluna) {
    if (coluna < 0 || coluna >= static_cast<int>(m_Tipos.size()))
        return;
    QHeaderView* cabecalho = m_pLista->header();
    // The header's sort indicator is the only record of the last sort; while it is hidden, the
    // order is ascending.
    const bool crescente =
        !(cabecalho->isSortIndicatorShown() && cabecalho->sortIndicatorSection() == coluna &&
          cabecalho->sortIndicatorOrder() == Qt::AscendingOrder);
    const int tipo = m_Tipos[static_cast<size_t>(coluna)];
    QList<QTreeWidgetItem*> itens;
    // Taking the rows out passes their ownership to this list until addTopLevelItems gives it
    // back.
    while (m_pLista->topLevelItemCount() > 0)
        itens << m_pLista->takeTopLevelItem(0);
    // Descending order swaps the arguments instead of reversing the result, so two terms with the
    // same sigla keep their relative order in both directions.
    std::stable_sort(itens.begin(), itens.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return crescente ? Menor(a, b, tipo) : Menor(b, a, tipo);
    });
    m_pLista->addTopLevelItems(itens);
    cabecalho->setSortIndicatorShown(true);
    cabecalho->setSortIndicator(coluna, crescente ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Both lists are emptied first and then filled in the same pass, so index 0 of each means the same
// row. With no row selected, the dialog ends as rejected and the result stays empty.
void CDlgEpoca::accept() {
    if (m_pResultado)
        m_pResultado->clear();
    m_Escolhidas.clear();
    for (int i = 0; i < m_pLista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_pLista->topLevelItem(i);
        if (!item->isSelected())
            continue;
        if (m_pResultado)
            m_pResultado->push_back(item->data(0, PapelNumero).toInt());
        m_Escolhidas << item->data(0, PapelSigla).toString();
    }
    if (m_Escolhidas.isEmpty()) {
        QDialog::reject();
        return;
    }
    // isVisible is true only while the dialog itself is on the screen, so the box must be read
    // before QDialog::accept hides it.
    m_bDistancias = m_pDistancias->isVisible() && m_pDistancias->isChecked();
    QDialog::accept();
}

QString CDlgEpoca::GetEpocaEscolhida(int indice) const {
    // value checks the range itself, so an index of -1 or one past the end needs no test here.
    return m_Escolhidas.value(indice);
}
