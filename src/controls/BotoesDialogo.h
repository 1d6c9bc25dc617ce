#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

// A control named by its number, as the dialogs' controls are found by their tests and callers.
template <class W> W* ComId(W* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

// The "OK" (1, the default) and "Cancelar" (2) buttons of a dialog: Cancelar rejects it; the
// caller connects `accepted` to its own OK.
inline QDialogButtonBox* BotoesOkCancelar(QDialog* dialogo) {
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogo);
    QPushButton* ok = botoes->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton* cancelar = botoes->button(QDialogButtonBox::Cancel);
    cancelar->setText(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("2"));
    QObject::connect(botoes, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botoes;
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
