#include "pickers/DlgMultiTree.h"

#include "controls/BotoesDialogo.h"
#include "controls/ImagensLista.h"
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
    m_pTree->setExpandsOnDoubleClick(false);
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancelar, &QPushButton::clicked, this, &CDlgMultiTree::reject);
    connect(m_pTree, &QTreeView::doubleClicked, this, [this] { OnDoubleClick(); });
}

void CDlgMultiTree::SetImagens(int fechado, int aberto, int folha) {
    m_pTree->SetImagens(
        {CImagensLista::Imagem(fechado), CImagensLista::Imagem(aberto), CImagensLista::Imagem(folha)});
}

void CDlgMultiTree::OnDoubleClick() {
    const QModelIndex caret = m_pTree->currentIndex();
    if (caret.isValid() && !m_pTree->GetModelo()->hasChildren(caret)) {
        OnOK();
        return;
    }
    if (caret.isValid())
        m_pTree->setExpanded(caret, !m_pTree->isExpanded(caret));
}
