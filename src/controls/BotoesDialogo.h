#pragma once

#include "controls/FMEdit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

// A control named by its number, as the dialogs' controls are found by their tests and callers.
template <class W> W* ComId(W* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

// The "OK" (1, the default) and "Cancelar" (2) buttons of a dialog: Cancelar rejects it; the
// caller connects `accepted` to its own OK. OK, clicked or pressed through Return, first checks
// the dialog's number boxes as leaving them does (FMEdit::VerificaNumeros): one holding a text
// that is not a number (pasted) refuses it there and the dialog stays open, so that no such text
// is ever read as a number; only then does the box say `accepted`.
inline QDialogButtonBox* BotoesOkCancelar(QDialog* dialogo) {
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Cancel, dialogo);
    // A button of the accept role would say `accepted` itself, before any check could stop it.
    QPushButton* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    // Dressed as the box dresses its own OK, beside its own Cancelar.
    if (botoes->style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, botoes))
        ok->setIcon(botoes->style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, ok));
    QObject::connect(ok, &QPushButton::clicked, botoes, [dialogo, botoes] {
        if (FMEdit::VerificaNumeros(dialogo))
            emit botoes->accepted();
    });
    QPushButton* cancelar = botoes->button(QDialogButtonBox::Cancel);
    cancelar->setText(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("2"));
    QObject::connect(botoes, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botoes;
}

// The OK of the buttons BotoesOkCancelar made.
inline QPushButton* BotaoOk(const QDialogButtonBox* botoes) {
    return botoes->findChild<QPushButton*>(QStringLiteral("1"));
}

// The same buttons, OK accepting the dialog.
inline QDialogButtonBox* OkCancelar(QDialog* dialogo) {
    QDialogButtonBox* botoes = BotoesOkCancelar(dialogo);
    QObject::connect(botoes, &QDialogButtonBox::accepted, dialogo, &QDialog::accept);
    return botoes;
}

// "OK" (the default) and "Cancelar" side by side in the middle of a row, for the choice windows
// that connect each button to their own slots.
struct SBotoesCentrados {
    QHBoxLayout* linha;
    QPushButton* ok;
    QPushButton* cancelar;
};
inline SBotoesCentrados BotoesCentrados(QWidget* dono) {
    SBotoesCentrados b{new QHBoxLayout, new QPushButton(QStringLiteral("OK"), dono),
                       new QPushButton(QStringLiteral("Cancelar"), dono)};
    b.ok->setDefault(true);
    b.linha->addStretch();
    b.linha->addWidget(b.ok);
    b.linha->addWidget(b.cancelar);
    b.linha->addStretch();
    return b;
}
