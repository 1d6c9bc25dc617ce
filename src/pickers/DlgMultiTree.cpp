/*
 * Sets up the tree and the two buttons that the concrete pickers share and turns clicks into an
 * answer. A subclass gives the three pictures through SetImagens() and fills the tree; its OnOK()
 * is reached from the OK button and from a double click on a leaf.
 */
#include "pickers/DlgMultiTree.h"

#include "controls/BotoesDialogo.h"
#include "controls/ImagensLista.h"
#include "controls/LigaItem.h"
#include "controls/MultiTree.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

CDlgMultiTree::CDlgMultiTree(QWidget* parent, bool single) : QDialog(parent), m_pTree(new CMultiTree(this)) {
    setWindowTitle(QStringLiteral("Escolha"));
    const auto [botoes, ok, cancelar] = BotoesCentrados(this);
    m_pOk = ok;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTree);
    layout->addLayout(botoes);
    resize(220, 280);
    m_pTree->SetMultipleSelection(!single);
    m_pTree->SetTrocaImagens(true);
    // OnDoubleClick() toggles groups itself; the view's own expansion would undo that toggle.
    m_pTree->setExpandsOnDoubleClick(false);
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancelar, &QPushButton::clicked, this, &CDlgMultiTree::reject);
    LigaItem(m_pTree, &QTreeView::doubleClicked, this,
             [this](const QModelIndex& index) { OnDoubleClick(index); });
}

void CDlgMultiTree::SetImagens(int fechado, int aberto, int folha) {
    m_pTree->SetImagens(
        {CImagensLista::Imagem(fechado), CImagensLista::Imagem(aberto), CImagensLista::Imagem(folha)});
}

// An item counts as a leaf when it has no children, so a group left empty would be chosen like
// one.
void CDlgMultiTree::OnDoubleClick(const QModelIndex& index) {
    // The item double-clicked, not the caret: a double click beside the rows chooses nothing.
    if (!m_pTree->GetModelo()->hasChildren(index))
        OnOK();
    else
        m_pTree->setExpanded(index, !m_pTree->isExpanded(index));
}
