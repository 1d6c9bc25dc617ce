#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

// The "OK" (1, the default) and "Cancelar" (2) buttons of a dialog: Cancelar rejects it; the
// caller connects `accepted` to its own OK.
inline QDialogButtonBox* BotoesOkCancelar(QDialog* dialogo) {
    auto* botoes = new QDialogButtonBox(dialogo);
    QPushButton* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    QObject::connect(botoes, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botoes;
}
