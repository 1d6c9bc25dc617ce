/*
 * Builds a dialog with only OK and "Cancelar", wired straight to accept and reject; the caller
 * learns the choice from the dialog's result, and the tabHora pointer is kept but not read here.
 */
#include "optimui/DlgParagem.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CDlgParagem::CDlgParagem(QWidget* parent, TabHora* tabHora) : QDialog(parent), m_pTabHora(tabHora) {
    setWindowTitle(QStringLiteral("Critério de Paragem"));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(botoes);
}
