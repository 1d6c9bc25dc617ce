/*
 * Builds a list dialog whose rows are added by a subclass through AdicionaLinha() after this
 * constructor has set up the column, sorting and buttons. Changes of selection or of the current
 * row go through Escolhidas() to enable OK, and OnOK() asks the same function for the rows whose
 * texts it appends.
 */
#include "pickers/DlgEscolhaLista.h"

#include "controls/BotoesDialogo.h"
#include "controls/ImagensLista.h"
#include "controls/LigaItem.h"
#include "controls/ListCtrlEx.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CDlgEscolhaLista::CDlgEscolhaLista(QWidget* parent, TabHora* tabHora, QStringList* resultado, bool single,
                                   const QString& cabecalho, int imagem)
    : QDialog(parent), m_pTabHora(tabHora), m_pResultado(resultado), m_pLista(new CListCtrlEx(this)),
      m_nImagem(imagem) {
    setWindowTitle(QStringLiteral("Escolha"));
    const auto [botoes, ok, cancelar] = BotoesCentrados(this);
    ComId(ok, IDOK);
    ComId(cancelar, IDCANCEL);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLista);
    layout->addLayout(botoes);
    resize(220, 300);
    m_pLista->AddColumn(cabecalho);
    // The column takes what the dialog width leaves after 30 pixels and both margins: with a left
    // margin of 9 that is 220 - 30 - 18 = 172.
    m_pLista->setColumnWidth(0, 220 - 30 - 2 * layout->contentsMargins().left());
    m_pLista->SetOrdenada(true);
    m_pLista->SetMultipleSelection(!single);
    connect(ok, &QPushButton::clicked, this, &CDlgEscolhaLista::OnOK);
    // OK waits for a row: the highlighted one (the list gives its first row the focus mark as it
    // takes the focus) or those selected.
    ok->setEnabled(false);
    // Both signals are needed because the current row can change without any selection, and
    // Escolhidas() depends on either.
    const auto actualizaOk = [this, ok] { ok->setEnabled(!Escolhidas().isEmpty()); };
    connect(m_pLista, &QTreeWidget::itemSelectionChanged, this, actualizaOk);
    connect(m_pLista, &QTreeWidget::currentItemChanged, this, actualizaOk);
    connect(cancelar, &QPushButton::clicked, this, &CDlgEscolhaLista::reject);
    LigaItem(m_pLista, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        item->setSelected(true);
        OnOK();
    });
    // Must follow resize(): rect() then gives the centre of the 220 by 300 dialog.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void CDlgEscolhaLista::AdicionaLinha(const QString& sigla) {
    m_pLista->SetCellText(m_pLista->GetItemCount(), 0, sigla, CImagensLista::Imagem(m_nImagem));
}

QList<int> CDlgEscolhaLista::Escolhidas() const {
    QList<int> rows = m_pLista->GetSelectedRows();
    if (rows.isEmpty() && m_pLista->currentItem())
        rows << m_pLista->indexOfTopLevelItem(m_pLista->currentItem());
    return rows;
}

void CDlgEscolhaLista::OnOK() {
    if (m_pResultado)
        for (int row : Escolhidas())
            m_pResultado->append(m_pLista->GetCellText(row, 0));
    done(IDOK);
}
