/*
 * Lays out one list control without margins over the whole view and leaves its selection setup to
 * OnInitialUpdate.
 */
#include "reportsui/MFCListView.h"

#include "reportsui/MFCListCtrlEx.h"

#include <QVBoxLayout>

CMFCListView::CMFCListView(QWidget* parent) : COrvoView(parent), m_pLista(new CMFCListCtrlEx(this)) {
    m_pLista->setObjectName(QStringLiteral("1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pLista);
}

// The constructor does not call this; COrvoListaView does so from its own.
void CMFCListView::OnInitialUpdate() {
    m_pLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pLista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pLista->EnableMarkSortedColumn(true);
}
