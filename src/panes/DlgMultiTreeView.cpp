/*
 * Takes a selection pane from the accepted choice to its output. The constructor builds a tree and
 * a list side by side and shows one of them; OK, or a double click on a leaf or a row, leads to
 * OnAccept, which has the subclass fill m_Escolhidos through CollectSelection. The export flag
 * read from the frame then sends the timetables either to Export or, once the print dialog is
 * accepted, to Imprime. Whatever was chosen, OnAccept ends in Fecha, which closes the frame and
 * with it the pane.
 */
#include "panes/DlgMultiTreeView.h"

#include "controls/BotoesDialogo.h"
#include "controls/ImagensLista.h"
#include "controls/Impressora.h"
#include "controls/LigaItem.h"
#include "controls/ListCtrlEx.h"
#include "controls/MultiTree.h"
#include "model/TemHorario.h"
#include "model/print/PaginasImpressao.h"
#include "model/solucao/SolucaoHorario.h"
#include "panes/ExportaHorarios.h"
#include "panes/ListaFrame.h"
#include "platform/MessageHandler.h"
#include "store/TabHora.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

// Both controls exist whichever one is shown, so GetTree and GetList never return null. Without a
// frame the store is null and the pane prints instead of exporting.
CDlgMultiTreeView::CDlgMultiTreeView(CListaFrame* frame, bool arvore)
    : QWidget(frame), m_pFrame(frame), m_pTree(new CMultiTree(this)), m_pList(new CListCtrlEx(this)),
      m_pTabHora(frame ? frame->GetTabHora() : nullptr), m_bExporta(frame && frame->IsExporta()) {
    const auto [botoes, ok, cancelar] = BotoesCentrados(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTree);
    layout->addWidget(m_pList);
    layout->addLayout(botoes);
    m_pTree->setVisible(arvore);
    m_pList->setVisible(!arvore);
    m_pTree->SetImagens({CImagensLista::Imagem(272), CImagensLista::Imagem(296), CImagensLista::Imagem(203),
                         CImagensLista::Imagem(204), CImagensLista::Imagem(448)});
    // The double click handler below toggles groups itself; with the built-in expansion left on, a
    // group would be toggled twice and end as it began.
    m_pTree->setExpandsOnDoubleClick(false);
    m_pList->AddColumn(QString());
    m_pList->SetOrdenada(true);
    setMinimumSize(200, 260);
    connect(ok, &QPushButton::clicked, this, &CDlgMultiTreeView::OnAccept);
    connect(cancelar, &QPushButton::clicked, this, &CDlgMultiTreeView::Fecha);
    LigaItem(m_pTree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_pTree->GetModelo()->hasChildren(index))
            m_pTree->setExpanded(index, !m_pTree->isExpanded(index));
        else
            OnAccept();
    });
    LigaItem(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnAccept(); });
}

QStringList CDlgMultiTreeView::TextosEscolhidos() const {
    QStringList textos;
    for (QStandardItem* item : m_pTree->ItensEscolhidos())
        textos << item->text();
    return textos;
}

void CDlgMultiTreeView::OnAccept() {
    // Has to run before the empty test, since this call is what puts the chosen timetables into
    // m_Escolhidos.
    CollectSelection();
    if (!m_Escolhidos.isEmpty()) {
        if (m_bExporta) {
            // The export writes from a copy of the term's solution, which the timetables the
            // assignment editor holds out of it are not in: nothing is exported without them.
            const QStringList fora = ForaDaSolucao();
            if (fora.isEmpty())
                Export();
            else
                ShowMessageBox(QStringLiteral("Os horários de %1 estão na atribuição aberta e não podem ser "
                                              "exportados enquanto ela estiver aberta. Nada foi exportado.")
                                   .arg(fora.join(QStringLiteral(", "))),
                               QString(), MB_ICONWARNING);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setResolution(600);
            printer.setDocName(m_pFrame ? m_pFrame->GetTituloDocumento() : QString());
            // When the dialog is declined nothing is printed, and the window still closes.
            if (CImpressora::Pede(&printer, static_cast<int>(m_Escolhidos.size()), this))
                Imprime(&printer);
        }
    }
    Fecha();
}

void CDlgMultiTreeView::Imprime(QPrinter* printer) {
    // One page per timetable; only those of the pages the dialog chose are printed.
    const QSize pagina = printer->pageLayout().paintRectPixels(printer->resolution()).size();
    const std::vector<int> impressas = CPaginasImpressao::Imprime(
        *printer, static_cast<int>(m_Escolhidos.size()),
        [this, pagina](QPainter& painter, int p) { m_Escolhidos[p]->DrawHorario(painter, pagina, false); });
    // p is the same zero-based index that the drawing callback uses, so it leads back to the
    // timetable drawn on that page.
    for (int p : impressas) {
        // Printed: the mark goes, and only the legend row is written; unsaved cells stay
        // unsaved. A mark that cannot be written says why once, and the marks of the rest stay,
        // in memory as in the database.
        if (const std::optional<QString> erro = m_Escolhidos[p]->MarcaSaida()) {
            ShowErrorBox(*erro, QString(), QString());
            break;
        }
    }
}

QStringList CDlgMultiTreeView::ForaDaSolucao() const {
    QStringList fora;
    const CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    for (const TemHorario* horario : m_Escolhidos) {
        QString codigo;
        horario->GetCodigo(codigo);
        // Compares the object itself, because the solution may hold a different timetable under
        // the same code and type. With no store or no solution, every chosen timetable counts as
        // outside.
        if (!solucao || solucao->FindHorario(codigo, horario->GetTipo()) != horario)
            fora << horario->GetNome();
    }
    return fora;
}

// The calendar flag and the week solutions keep their defaults, false and empty.
void CDlgMultiTreeView::Export() {
    CExportaHorarios::SPedido pedido;
    pedido.horarios = m_Escolhidos;
    pedido.nome = GetKindName();
    pedido.tipo = GetKind();
    CExportaHorarios::Exporta(m_pTabHora, pedido);
}

// The frame deletes itself on closing and takes this pane along as its child. Qt leaves that
// deletion to the event loop, so OnAccept can still return through this object.
void CDlgMultiTreeView::Fecha() {
    if (m_pFrame)
        m_pFrame->close();
}
