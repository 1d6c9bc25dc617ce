/*
 * Lists the rooms of the current solution that have lessons, and turns the selected rows back into
 * room timetables. The room's abbreviation in column 0 is the link between the two:
 * CollectSelection looks the timetable up by it.
 */
#include "panes/DlgEscMultSalaView.h"

#include "controls/ImagensLista.h"
#include "controls/ListCtrlEx.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

#include <QScrollBar>
#include <QStyle>

CDlgEscMultSalaView::CDlgEscMultSalaView(CListaFrame* frame) : CDlgMultiTreeView(frame, false) {}

void CDlgEscMultSalaView::OnInitialUpdate() {
    CSolucaoHorario* solucao = GetTabHora() ? GetTabHora()->GetSolucao() : nullptr;
    if (!solucao || GetTabHora()->GetSalas().empty())
        return;
    CListCtrlEx* lista = GetList();
    // Writing at row GetItemCount(), one past the last, adds a row.
    for (SalaHorario* sh : solucao->GetSalas())
        if (sh && sh->GetSala() && sh->HasAulas())
            lista->SetCellText(lista->GetItemCount(), 0, sh->GetSala()->GetSigla(),
                               CImagensLista::Imagem(sh->IsAlterado() ? 272 : 296));
    // Leaves room for a vertical scroll bar, but at least 40 pixels: a viewport of 200 with a bar
    // of 16 gives 184, one of 50 gives 40.
    lista->setColumnWidth(
        0, std::max(40, lista->viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

void CDlgEscMultSalaView::CollectSelection() {
    CListCtrlEx* lista = GetList();
    for (int row : lista->GetSelectedRows())
        if (SalaHorario* sh =
                GetTabHora() ? GetTabHora()->GetSalaHorario(lista->GetCellText(row, 0)) : nullptr)
            m_Escolhidos << sh;
}
