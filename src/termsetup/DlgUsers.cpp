/*
 * Fills a three-column list of connected users once, when the dialog is built, from the entries
 * the link returns. Sorting happens only on a header click: the cells are read back into memory,
 * sorted and written out again, so the list itself holds the only lasting copy of the rows.
 */
#include "termsetup/DlgUsers.h"

#include "reportsui/MFCListCtrlEx.h"
#include "session/Link.h"

#include <QCollator>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CDlgUsers::CDlgUsers(CLink* link, QWidget* parent) : QDialog(parent), m_pLink(link) {
    setWindowTitle(QStringLiteral("Lista de Utilizadores"));
    m_pLista = new CMFCListCtrlEx(this);
    m_pLista->setObjectName(QStringLiteral("1043"));
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("1"));
    sair->setDefault(true);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLista);
    layout->addWidget(sair, 0, Qt::AlignRight);
    resize(420, 260);

    m_pLista->AddColumn(QStringLiteral("Utilizador"), 0);
    m_pLista->AddColumn(QStringLiteral("Computador"), 1);
    m_pLista->AddColumn(QStringLiteral("Data Início"), 2);
    m_pLista->SetColumnTypes({0, 0, 0});
    m_pLista->EnableMarkSortedColumn(true);
    connect(m_pLista, &CMFCListCtrlEx::HeaderClicked, this, &CDlgUsers::OrdenaColuna);
    QStringList utilizadores;
    // With no link, or when the link gives no answer, the list stays empty and the dialog still
    // opens.
    if (m_pLink && m_pLink->GetOnlineUsers(&utilizadores))
        Preenche(utilizadores);
}

void CDlgUsers::Preenche(const QStringList& utilizadores) {
    const int largura = std::max(1, m_pLista->viewport()->width()) / 3;
    // Each column gets a third of the visible width but at least 100: a width of 420 gives 140
    // each, while 240 would give 80 and so becomes 100.
    for (int c = 0; c < 3; ++c)
        m_pLista->setColumnWidth(c, std::max(largura, 100));
    for (const QString& entrada : utilizadores) {
        if (entrada.isEmpty())
            continue;
        // Each new row goes to the top; a field beyond the columns is dropped.
        const QStringList campos = entrada.split(QLatin1Char(';'));
        // The entry is not empty, so the split has at least one field. An entry with fewer than
        // three fields leaves its last cells unset.
        m_pLista->SetCellText(0, 0, campos.front());
        for (int c = 1; c < campos.size() && c < 3; ++c)
            m_pLista->SetCellText(0, c, campos.at(c));
    }
}

void CDlgUsers::OrdenaColuna(int coluna) {
    // A click on the column already sorted turns the order round; a click on another column starts
    // ascending again.
    m_bAscendente = m_pLista->GetSortColumn() == coluna ? !m_bAscendente : true;
    QCollator colador(QLocale(QLocale::Portuguese, QLocale::Portugal));
    // The rows are copied out first because the list is emptied before it is written again.
    std::vector<QStringList> linhas;
    for (int r = 0; r < m_pLista->GetItemCount(); ++r)
        linhas.push_back(
            {m_pLista->GetCellText(r, 0), m_pLista->GetCellText(r, 1), m_pLista->GetCellText(r, 2)});
    // Cells compare as Portuguese text, blanks at the ends ignored, in all three columns. Equal
    // cells answer false in both directions, as the sort requires, and so keep their present
    // order.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const QStringList& a, const QStringList& b) {
        const int c = colador.compare(a.at(coluna).trimmed(), b.at(coluna).trimmed());
        return m_bAscendente ? c < 0 : c > 0;
    });
    m_pLista->DeleteAllItems();
    for (size_t r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < 3; ++c)
            m_pLista->SetCellText(static_cast<int>(r), c, linhas[r].at(c));
    // Recorded last, so that the next click can tell whether it is on the same column.
    m_pLista->SetSortColumn(coluna, m_bAscendente);
    m_pLista->Repinta();
}
