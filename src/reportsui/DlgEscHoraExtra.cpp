/*
 * Lets the user pick one extra hour from a sorted list of names. The constructor fills the list
 * and ties both OK and a double click to OnOK, which stores the chosen name and ends the dialog
 * with IDOK; cancelling leaves the stored name as it was.
 */
#include "reportsui/DlgEscHoraExtra.h"

#include "controls/LigaItem.h"
#include "model/Epoca.h"
#include "platform/MessageHandler.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDlgEscHoraExtra::CDlgEscHoraExtra(QWidget* parent, const TEpoca* epoca)
    : QDialog(parent), m_pLista(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Escolha"));
    m_pLista->setObjectName(QStringLiteral("101"));
    m_pLista->setSortingEnabled(true);
    // A null term leaves the list empty.
    for (int i = 0; epoca && i < epoca->GetNumHorasExtra(); ++i)
        m_pLista->addItem(epoca->GetNomeHoraExtraAt(i));
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botoes, &QDialogButtonBox::accepted, this, &CDlgEscHoraExtra::OnOK);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    LigaItem(m_pLista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // OnOK reads the selection, so the clicked item is made current first.
        m_pLista->setCurrentItem(item);
        OnOK();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLista);
    layout->addWidget(botoes);
    resize(240, 260);
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void CDlgEscHoraExtra::OnOK() {
    const QList<QListWidgetItem*> escolhidos = m_pLista->selectedItems();
    // OK with nothing selected still closes with IDOK, so callers must check for an empty name.
    m_sNome = escolhidos.isEmpty() ? QString() : escolhidos.front()->text();
    done(IDOK);
}
