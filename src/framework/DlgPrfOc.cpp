/*
 * Builds a modal question about clashing lessons and turns the checked radio button into the
 * dialog's answer. The constructor lists the lessons and registers each button in the group under
 * its answer value. Fecha reads that value back, stores it and ends the dialog. Dismissing the
 * dialog with Escape bypasses Fecha, so the stored answer stays Cancelar.
 */
#include "framework/DlgPrfOc.h"

#include "platform/MessageHandler.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

TDlgPrfOc::TDlgPrfOc(int dialogo, const QStringList& aulas, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sobreposição"));
    auto* layout = new QVBoxLayout(this);

    auto* ocupado = new QGroupBox(QStringLiteral("Professor Ocupado"), this);
    // One line per lesson (a lesson's text may end in its own line break).
    QString linhas;
    for (QString aula : aulas) {
        // Strips every trailing break before one is added back, so "A" and "A\n\n" both become
        // "A\n".
        while (aula.endsWith(QLatin1Char('\n')))
            aula.chop(1);
        linhas += aula + QLatin1Char('\n');
    }
    auto* texto = new QLabel(linhas, ocupado);
    texto->setObjectName(QStringLiteral("1012"));
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long list scrolls instead of growing past the screen.
    auto* rolo = new QScrollArea(ocupado);
    rolo->setWidget(texto);
    rolo->setWidgetResizable(true);
    rolo->setFrameShape(QFrame::NoFrame);
    rolo->setMaximumHeight(240);
    (new QVBoxLayout(ocupado))->addWidget(rolo);
    layout->addWidget(ocupado);

    auto* escolha = new QGroupBox(QStringLiteral("Escolha"), this);
    auto* escolhas = new QVBoxLayout(escolha);
    m_pEscolhas = new QButtonGroup(this);
    // The object name holds the control number, while the group id holds the answer: Apagar is
    // named "1010" but reports 3.
    auto adiciona = [&](const QString& rotulo, int id, int resposta) {
        auto* b = new QRadioButton(rotulo, escolha);
        b->setObjectName(QString::number(id));
        m_pEscolhas->addButton(b, resposta);
        escolhas->addWidget(b);
        return b;
    };
    adiciona(QStringLiteral("Apagar"), 1010, Apagar);
    if (dialogo == OverlapSobrepor)
        adiciona(QStringLiteral("Sobrepor"), 1011, Sobrepor);
    adiciona(QStringLiteral("Cancelar"), 1030, Cancelar)->setChecked(true);
    layout->addWidget(escolha);

    auto* botoes = new QDialogButtonBox(this);
    auto* fechar = botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::AcceptRole);
    fechar->setObjectName(QStringLiteral("32813"));
    fechar->setDefault(true);
    connect(fechar, &QPushButton::clicked, this, &TDlgPrfOc::Fecha);
    layout->addWidget(botoes);
}

void TDlgPrfOc::Fecha() {
    // checkedId() is -1 with no button checked, which counts as Cancelar.
    m_nEscolha = m_pEscolhas->checkedId() < 0 ? Cancelar : m_pEscolhas->checkedId();
    // Both Apagar and Sobrepor accept, so a caller must read GetEscolha() to tell them apart.
    m_nEscolha == Cancelar ? reject() : accept();
}
