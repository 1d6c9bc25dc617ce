/*
 * Edits a remark in a small modal dialog. Executa() is the usual way in: it hands the text to a
 * replacement function if SetExecutor() has installed one, and otherwise shows the dialog and
 * copies the edited text back when it is accepted.
 */
#include "pickers/InputDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One function shared by all callers, empty until SetExecutor() fills it; setting an empty one
// brings the dialog back.
CInputDlg::Executor& ExecutorAtual() {
    static CInputDlg::Executor executor;
    return executor;
}

} // namespace

CInputDlg::CInputDlg(const QString& texto, QWidget* parent)
    : QDialog(parent), m_pEdit(new CCaixaTexto(this)),
      m_pFechar(new QPushButton(QStringLiteral("&Fechar"), this)) {
    setWindowTitle(QStringLiteral("Orvo32"));
    // The edit keeps Enter for new lines and Tab for moving on; long lines wrap and the text
    // scrolls as it grows.
    m_pEdit->setObjectName(QStringLiteral("1001"));
    m_pEdit->setTabChangesFocus(true);
    m_pEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_pEdit->SetTextoGuardado(texto);
    m_pEdit->moveCursor(QTextCursor::End);
    auto* grupo = new QGroupBox(QStringLiteral("Observações"), this);
    auto* dentro = new QVBoxLayout(grupo);
    dentro->addWidget(m_pEdit);
    m_pFechar->setObjectName(QStringLiteral("1"));
    m_pFechar->setDefault(true);
    m_pFechar->setAutoDefault(true);
    // The close button accepts, so it keeps the edits; Escape rejects and Executa() then discards
    // them.
    connect(m_pFechar, &QPushButton::clicked, this, &QDialog::accept);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_pFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo, 1);
    layout->addLayout(botoes);
    resize(380, 240);
}

QString CInputDlg::GetTexto() const {
    return m_pEdit->GetTexto();
}

void CInputDlg::SetTexto(const QString& texto) {
    m_pEdit->SetTextoGuardado(texto);
}

void CInputDlg::SetExecutor(Executor executor) {
    ExecutorAtual() = std::move(executor);
}

bool CInputDlg::Executa(QString& texto, QWidget* parent) {
    // The replacement gets the caller's text by reference and its answer is returned as it is;
    // parent is not used.
    if (ExecutorAtual())
        return ExecutorAtual()(texto);
    CInputDlg dlg(texto, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    texto = dlg.GetTexto();
    return true;
}
