/*
 * Runs a comparison of the given terms once, while the dialog is being built, and shows the
 * resulting text in a read-only box. The calculator is a local of the constructor, so only the
 * text outlives it, and GetTexto reads that back from the box.
 */
#include "forms/DlgDistancias.h"

#include "optim/search/DistanciasSolucoes.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDlgDistancias::CDlgDistancias(TabHora* tabHora, const std::vector<int>& epocas, QWidget* parent,
                               bool entreSi)
    : QDialog(parent), m_pTexto(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Distância entre Soluções"));
    m_pTexto->setObjectName(QStringLiteral("1095"));
    m_pTexto->setReadOnly(true);
    // No wrapping and a typewriter font keep text that is aligned with spaces in its columns.
    m_pTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fonte(QStringLiteral("Courier"), 9);
    fonte.setStyleHint(QFont::TypeWriter);
    m_pTexto->setFont(fonte);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTexto, 1);
    layout->addWidget(botoes);
    resize(640, 320);

    CDistanciasSolucoes distancias(tabHora, epocas, entreSi);
    // Calcula has to run before GetTexto, which returns its result as text.
    distancias.Calcula();
    m_pTexto->setPlainText(distancias.GetTexto());
}

QString CDlgDistancias::GetTexto() const {
    return m_pTexto->toPlainText();
}
