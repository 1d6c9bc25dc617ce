#include "pickers/InputDlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

CInputDlg::Executor& ExecutorAtual() {
    static CInputDlg::Executor executor;
    return executor;
}

} // namespace

CInputDlg::CInputDlg(const QString& texto, QWidget* parent) : QDialog(parent), m_pEdit(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("ORVO"));
    m_pEdit->setText(texto);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(botoes);
    resize(360, sizeHint().height());
}

QString CInputDlg::GetTexto() const {
    return m_pEdit->text();
}

void CInputDlg::SetTexto(const QString& texto) {
    m_pEdit->setText(texto);
}

void CInputDlg::SetExecutor(Executor executor) {
    ExecutorAtual() = std::move(executor);
}

bool CInputDlg::Executa(QString& texto, QWidget* parent) {
    if (ExecutorAtual())
        return ExecutorAtual()(texto);
    CInputDlg dlg(texto, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    texto = dlg.GetTexto();
    return true;
}
