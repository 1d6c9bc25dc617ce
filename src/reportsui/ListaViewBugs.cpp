/*
 * Builds a ReportTable from BugData rows and hands it to the inherited report list, which does the
 * drawing, printing and exporting. The titles and headings stay in m_Textos so that SetLinhas can
 * build a later table of the same shape. The first two columns are fitted again after each fill.
 */
#include "reportsui/ListaViewBugs.h"

#include "reports/BugDataLista.h"
#include "reportsui/MFCListCtrlEx.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

CListaViewBugs::CListaViewBugs(const std::vector<BugData>& linhas, const QStringList& colunas,
                               QWidget* parent)
    : CListaViewBugs(nullptr, linhas,
                     QStringList{QStringLiteral("Registos alterados"), QStringLiteral("Registos alterados")} +
                         colunas,
                     parent) {}

CListaViewBugs::CListaViewBugs(TabHora* tab, const std::vector<BugData>& linhas, const QStringList& textos,
                               QWidget* parent)
    : COrvoListaView(BugDataLista::Constroi(tab, linhas, textos), nullptr, 0, parent), m_Textos(textos) {
    // The base constructor has already run OnInitialUpdate, which sets single selection, so this
    // has to come after it.
    GetListCtrl()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GetListCtrl()->resizeColumnToContents(0);
    GetListCtrl()->resizeColumnToContents(1);
}

QTreeWidget* CListaViewBugs::GetLista() const {
    return GetListCtrl();
}

void CListaViewBugs::SetLinhas(const std::vector<BugData>& linhas) {
    SubstituiTabela(BugDataLista::Constroi(GetTabHora(), linhas, m_Textos));
    GetListCtrl()->resizeColumnToContents(0);
    GetListCtrl()->resizeColumnToContents(1);
}

QSize CListaViewBugs::sizeHint() const {
    const QScreen* ecra = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize disponivel = ecra ? ecra->availableSize() : QSize(1024, 768);
    const int conteudo = GetListCtrl()->columnWidth(0) + GetListCtrl()->columnWidth(1) + 40;
    // On the 1024 x 768 fallback the width stays between 341 and 682: contents of 300 give 341,
    // contents of 900 give 682.
    const int largura = std::clamp(conteudo, disponivel.width() / 3, disponivel.width() * 2 / 3);
    return {largura, std::max(200, disponivel.height() / 3)};
}
