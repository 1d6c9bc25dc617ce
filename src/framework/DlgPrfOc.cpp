#include "framework/DlgPrfOc.h"

#include "platform/MessageHandler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDlgPrfOc::TDlgPrfOc(int dialogo, const QStringList& aulas, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sobreposição"));
    auto* lista = new QListWidget(this);
    lista->addItems(aulas);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Aulas já inseridas:"), this));
    layout->addWidget(lista);
    auto* botoes = new QHBoxLayout;
    auto adiciona = [&](const QString& texto, int escolha) {
        auto* b = new QPushButton(texto, this);
        connect(b, &QPushButton::clicked, this, [this, escolha] {
            m_nEscolha = escolha;
            escolha == Cancelar ? reject() : accept();
        });
        botoes->addWidget(b);
        return b;
    };
    adiciona(QStringLiteral("Apagar"), Apagar)->setDefault(true);
    if (dialogo == OverlapSobrepor)
        adiciona(QStringLiteral("Sobrepor"), Sobrepor);
    adiciona(QStringLiteral("Cancelar"), Cancelar);
    layout->addLayout(botoes);
}
