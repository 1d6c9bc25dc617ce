#include "termsetup/DlgEpocaEx.h"

#include "controls/LigaItem.h"
#include "framework/OrvoIcons.h"
#include "termsetup/EpocaLinhas.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

enum { PapelNumEpoca = Qt::UserRole };

} // namespace

CDlgEpocaEx::CDlgEpocaEx(CADODatabase* db, QWidget* parent, int aberta) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Épocas"));
    m_pArvore = new QTreeWidget(this);
    m_pArvore->setObjectName(QStringLiteral("1136"));
    m_pArvore->setHeaderHidden(true);
    m_pArvore->setRootIsDecorated(true);
    m_pArvore->setSelectionMode(QAbstractItemView::SingleSelection);
    // The chosen term follows the selection (the tree's current item alone chooses nothing): an
    // item deselected (Ctrl and a click) leaves nothing chosen.
    connect(m_pArvore, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> itens = m_pArvore->selectedItems();
        m_nNumEpoca = itens.isEmpty() ? 0 : itens.front()->data(0, PapelNumEpoca).toInt();
    });
    // A leaf (a term without weeks, or a week) chooses; a term with weeks only opens or closes.
    LigaItem(m_pArvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->childCount() == 0)
            accept();
    });
    m_pArvore->setExpandsOnDoubleClick(true);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pArvore, 1);
    layout->addWidget(botoes);
    resize(280, 360);

    CarregaNivel(db, 0, nullptr);
    SelecionaAberta(aberta);
}

void CDlgEpocaEx::SelecionaAberta(int aberta) {
    if (aberta == 0)
        return;
    for (QTreeWidgetItemIterator it(m_pArvore); *it; ++it) {
        if ((*it)->data(0, PapelNumEpoca).toInt() != aberta)
            continue;
        // Current and selected both: the focus frame and the choice are on the same item, so that
        // OK, Return and the arrow keys start from it.
        m_pArvore->setCurrentItem(*it);
        (*it)->setSelected(true);
        m_pArvore->scrollToItem(*it);
        return;
    }
}

void CDlgEpocaEx::CarregaNivel(CADODatabase* db, int pai, QTreeWidgetItem* itemPai) {
    const QIcon icone = COrvoIcons::Epoca();
    for (const SEpocaLinha& linha : LeEpocasFilhas(db, pai)) {
        // A row that names itself (or an ancestor) as parent would never end the descent.
        if (m_Vistos.count(linha.numEpoca))
            continue;
        m_Vistos.insert(linha.numEpoca);
        const QString data =
            linha.dataInicio.IsNull() ? QString() : linha.dataInicio.Format(QStringLiteral("%d / %m / %Y"));
        auto* item = itemPai ? new QTreeWidgetItem(itemPai) : new QTreeWidgetItem(m_pArvore);
        item->setIcon(0, icone);
        item->setText(0, pai == 0 ? linha.sigla : data);
        item->setData(0, PapelNumEpoca, linha.numEpoca);
        const QString dataDica = linha.dataInicio.Format(QStringLiteral("%d/%m/%Y"));
        if (linha.idPai != 0 && itemPai)
            item->setToolTip(0, QStringLiteral("Época: %1\nSubÉpoca: %2\nData: %3")
                                    .arg(itemPai->text(0), linha.sigla, dataDica));
        else
            item->setToolTip(0, QStringLiteral("Época: %1\nData: %2").arg(linha.sigla, dataDica));
        CarregaNivel(db, linha.numEpoca, item);
    }
}
