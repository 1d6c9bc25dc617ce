#include "optimui/FolhaOptimizacao.h"

#include "controls/FMEdit.h"
#include "optimui/PaginaOptimizacao.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CFolhaOptimizacao::CFolhaOptimizacao(const QString& titulo, QWidget* parent)
    : QDialog(parent), m_pTabs(new QTabWidget(this)) {
    setWindowTitle(titulo);
    auto* botoes = new QDialogButtonBox(this);
    QPushButton* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    m_pAplicar = botoes->addButton(QStringLiteral("Aplicar"), QDialogButtonBox::ApplyRole);
    m_pAplicar->setObjectName(QStringLiteral("Aplicar"));
    connect(ok, &QPushButton::clicked, this, &CFolhaOptimizacao::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pAplicar, &QPushButton::clicked, this, &CFolhaOptimizacao::Aplica);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs, 1);
    layout->addWidget(botoes);
}

void CFolhaOptimizacao::AddPagina(CPaginaOptimizacao* pagina) {
    m_Paginas.push_back(pagina);
    m_pTabs->addTab(pagina, pagina->GetTitulo());
}

bool CFolhaOptimizacao::Aplica() {
    // Nothing is written while a box of any page holds a text that is not a number (pasted).
    if (!FMEdit::VerificaNumeros(this))
        return false;
    // The pages write one row: after a page's save was refused (said) or answered "Não", the
    // others wait with it.
    for (CPaginaOptimizacao* p : m_Paginas)
        if (!p->Aplica())
            return false;
    return true;
}

void CFolhaOptimizacao::accept() {
    // What could not be written stays on the sheet, as typed, to be written or given up.
    if (!Aplica())
        return;
    QDialog::accept();
}
