/*
 * Lists a term's extra hours, one row for each index in m_Ordem, which sorting rearranges before
 * the rows are rebuilt.
 */
#include "panes/HorasExtraDockPane.h"

#include "model/Epoca.h"

#include <QTreeWidget>

CHorasExtraDockPane::CHorasExtraDockPane(const QString& titulo, QWidget* dono, TEpoca* epoca)
    : CListDockPane(titulo, dono), m_pEpoca(epoca) {
    m_pLista->setHeaderLabels({QStringLiteral("Horas Extra Aulas")});
    SetColumnTypes({TipoTexto});
    const int n = m_pEpoca ? m_pEpoca->GetNumHorasExtra() : 0;
    for (int i = 0; i < n; ++i)
        m_Ordem.push_back(i);
    ShowList();
}

void CHorasExtraDockPane::ShowList() {
    DeleteAllRows();
    m_pLista->blockSignals(true);
    for (int i : m_Ordem) {
        auto* item = new QTreeWidgetItem(m_pLista);
        item->setText(0, m_pEpoca ? m_pEpoca->GetNomeHoraExtraAt(i) : QString());
        // The key travels with the row, because after a sort the row number no longer matches the
        // term's index. Without a term it is -1.
        item->setData(0, Qt::UserRole, m_pEpoca ? m_pEpoca->GetChaveHoraExtraAt(i) : -1);
    }
    m_pLista->blockSignals(false);
}
