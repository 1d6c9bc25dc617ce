/*
 * Keeps a ReportTable and mirrors it in the list control. A heading click or a replacement changes
 * m_Tabela first, and ShowList then rebuilds the rows from it. A position in the control is not an
 * index into the table's lines: LinhasExibidas translates between them. Export and printing start
 * from m_Tabela, with CompletaEpoca run first, and printing takes only the column widths from the
 * control. The main window and its TabHora are looked up at each use and may be null.
 */
#include "reportsui/OrvoListaView.h"

#include "controls/Impressora.h"
#include "controls/LigaItem.h"
#include "controls/PrevisaoImpressao.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoChildFrame.h"
#include "framework/WaitCursor.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "reports/ReportCsv.h"
#include "reports/ReportImpressao.h"
#include "reportsui/MFCListCtrlEx.h"
#include "store/TabHora.h"

#include <QPrinter>

COrvoListaView::COrvoListaView(ReportTable tabela, CFramePrincipal* mainFrame, int flag, QWidget* parent)
    : CMFCListView(parent), m_Tabela(std::move(tabela)), m_pMainFrame(mainFrame), m_nFlag(flag) {
    OnInitialUpdate();
    std::vector<int> tipos;
    for (const ReportColuna& c : m_Tabela.colunas)
        tipos.push_back(c.tipo);
    GetListCtrl()->SetColumnTypes(tipos);
    // The columns must exist before the first fill, because row colours and shading are applied by
    // looping over the control's columns.
    InsertColumns();
    // Inside a constructor the virtual call runs this class's ShowList, even if a derived class
    // overrides it.
    ShowList();
    connect(GetListCtrl(), &CMFCListCtrlEx::HeaderClicked, this, &COrvoListaView::OnHeaderClick);
    // ShowList adds one top-level item per displayed line, in order, so the item's index is the
    // display position AbreLinha expects.
    LigaItem(GetListCtrl(), &QTreeWidget::itemDoubleClicked, this,
             [this](QTreeWidgetItem* item) { AbreLinha(GetListCtrl()->indexOfTopLevelItem(item)); });
}

void COrvoListaView::InsertColumns() {
    CMFCListCtrlEx* lista = GetListCtrl();
    for (const ReportColuna& c : m_Tabela.colunas) {
        const int i = lista->AddColumn(c.cabecalho);
        // A width of 0 or less leaves the column at the width the control gave it.
        if (c.largura > 0)
            lista->setColumnWidth(i, c.largura);
    }
}

void COrvoListaView::ShowList() {
    CMFCListCtrlEx* lista = GetListCtrl();
    lista->setUpdatesEnabled(false);
    lista->DeleteAllItems();
    // Each entry is the index in m_Tabela.linhas of the line shown at that position. With {2, 0,
    // 1} the first row shows linhas[2] and takes its colour from there, while TextoExibido is
    // asked by display position.
    const std::vector<int> linhas = m_Tabela.LinhasExibidas();
    const int colunas = m_Tabela.NumColunas();
    QList<QTreeWidgetItem*> itens;
    itens.reserve(static_cast<int>(linhas.size()));
    for (int p = 0; p < static_cast<int>(linhas.size()); ++p) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < colunas; ++c)
            item->setText(c, m_Tabela.TextoExibido(p, c));
        itens << item;
    }
    lista->addTopLevelItems(itens);
    // Colours need a second pass: SetRowTextColor refuses a row that is not in the control yet.
    for (int p = 0; p < static_cast<int>(linhas.size()); ++p) {
        const QColor& cor = m_Tabela.linhas[linhas[p]].cor;
        if (cor.isValid())
            lista->SetRowTextColor(p, cor);
    }
    lista->Repinta();
    lista->setUpdatesEnabled(true);
}

void COrvoListaView::OnHeaderClick(int coluna) {
    // The table decides whether the click sorts; when it returns false, the mark and the rows stay
    // as they were.
    if (!m_Tabela.ClicaCabecalho(coluna, GetTabHora()))
        return;
    // The mark is set before the refill so that the Repinta at the end of ShowList shades the
    // newly sorted column.
    GetListCtrl()->SetSortColumn(coluna, m_Tabela.IsOrdemAscendente());
    ShowList();
}

// Only the rows are rebuilt. The control keeps the columns, widths and comparison types made in
// the constructor, so the new table needs the same columns in the same order.
void COrvoListaView::SubstituiTabela(ReportTable tabela) {
    m_Tabela = std::move(tabela);
    GetListCtrl()->SetSortColumn(-1, true);
    ShowList();
}

// Does nothing when the position is out of range, the line opens nothing or has no name, or no
// main window or TabHora is found.
void COrvoListaView::AbreLinha(int posicao) {
    const std::vector<int> linhas = m_Tabela.LinhasExibidas();
    if (posicao < 0 || posicao >= static_cast<int>(linhas.size()))
        return;
    const ReportLinha& linha = m_Tabela.linhas[linhas[posicao]];
    CFramePrincipal* frame = GetMainFrame();
    TabHora* tab = GetTabHora();
    if (!frame || !tab || linha.abreTipo == ReportLinha::AbreNada || linha.abreNome.isEmpty())
        return;
    TemHorario* horario = nullptr;
    switch (linha.abreTipo) {
    case ReportLinha::AbreDocente:
        horario = static_cast<TemHorario*>(tab->GetProfessorHorarioPorNomeEmUso(linha.abreNome));
        break;
    case ReportLinha::AbreTurma:
        horario = static_cast<TemHorario*>(tab->GetTurmaHorarioEmUso(linha.abreNome));
        break;
    case ReportLinha::AbreSala:
        horario = static_cast<TemHorario*>(tab->GetSalaHorario(linha.abreNome));
        break;
    default:
        break;
    }
    // The lookup goes by name at the moment of the double click, so a null result, for a name not
    // found, opens nothing.
    if (horario)
        frame->OnOpenHorario(linha.abreTipo, {horario});
}

void COrvoListaView::OnExportar() {
    // Comes before the file name is proposed, so that both the name and the file are made from a
    // table that has its term titles.
    CompletaEpoca();
    QString caminho;
    if (!ReportCsv::EscolheFicheiro(ReportCsv::NomeProposto(m_Tabela), caminho))
        return;
    CWaitCursor espera;
    ReportCsv::Grava(m_Tabela, caminho);
}

std::vector<int> COrvoListaView::Larguras() const {
    std::vector<int> larguras;
    for (int c = 0; c < m_Tabela.NumColunas(); ++c)
        larguras.push_back(GetListCtrl()->columnWidth(c));
    return larguras;
}

int COrvoListaView::Imprime(QPagedPaintDevice& dispositivo) {
    return ReportImpressao::Imprime(TabelaImpressa(), dispositivo, Larguras());
}

// Returns a separate table made by ParaImprimir, but CompletaEpoca may first fill the titles of
// m_Tabela itself, which later exports and printouts then reuse.
ReportTable COrvoListaView::TabelaImpressa() {
    CompletaEpoca();
    return m_Tabela.ParaImprimir(GetTabHora());
}

void COrvoListaView::CompletaEpoca() {
    // One title present is enough to keep both as they are; the term is read only when both are
    // empty.
    if (!m_Tabela.tituloEpoca.isEmpty() || !m_Tabela.subTituloEpoca.isEmpty())
        return;
    if (TabHora* tab = GetTabHora())
        m_Tabela.SetEpoca(tab->GetEpoca());
}

// The main window given to the constructor wins. Otherwise the parents are climbed to the nearest
// COrvoChildFrame, so the result depends on where the view sits now and is null outside such a
// frame.
CFramePrincipal* COrvoListaView::GetMainFrame() const {
    if (m_pMainFrame)
        return m_pMainFrame;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<COrvoChildFrame*>(w))
            return frame->GetMainFrame();
    return nullptr;
}

TabHora* COrvoListaView::GetTabHora() const {
    CFramePrincipal* frame = GetMainFrame();
    return frame ? frame->GetTabHora() : nullptr;
}

// True means the id was handled here, even when the user cancels the dialog; false hands it back
// to the caller.
bool COrvoListaView::OnCommand(int id) {
    switch (id) {
    case 32935:
        OnExportar();
        return true;
    case 32791:
    case 57607: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(ReportImpressao::Dpi);
        printer.setDocName(m_Tabela.titulo);
        // The dialog offers the list's pages; only the range chosen there is printed.
        const ReportTable impressa = TabelaImpressa();
        // Laid out once just to count the pages for the dialog. Imprime then builds the table and
        // its pages again on the printer as the dialog left it.
        const ReportImpressao paginas(impressa, ReportImpressao::Pagina(printer), Larguras());
        if (CImpressora::Pede(&printer, paginas.NumPaginas(), this))
            Imprime(printer);
        return true;
    }
    case 32790: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(ReportImpressao::Dpi);
        CPrevisaoImpressao preview(&printer, this);
        // Each paintRequested prints the list again from m_Tabela into the printer it is given.
        connect(&preview, &CPrevisaoImpressao::paintRequested, this, [this](QPrinter* p) { Imprime(*p); });
        preview.exec();
        // A negative modoPreview leaves the main window's operation mode alone once the preview
        // closes.
        if (m_Tabela.modoPreview >= 0)
            if (CFramePrincipal* frame = GetMainFrame())
                frame->SetOperationMode(m_Tabela.modoPreview);
        return true;
    }
    case 32813:
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* frame = qobject_cast<COrvoChildFrame*>(w)) {
                frame->close();
                break;
            }
        return true;
    default:
        return false;
    }
}

std::optional<bool> COrvoListaView::IsCommandEnabled(int id) const {
    switch (id) {
    case 32935:
    case 32791:
    case 57607:
    case 32790:
    case 32813:
        return true;
    case 32838:
    case 32789:
        return false;
    default:
        // No value means this view has no say on the id, which differs from the explicit false
        // above.
        return std::nullopt;
    }
}

void COrvoListaView::OnCloseList() {
    if (m_nFlag == 0)
        return;
    if (CFramePrincipal* frame = GetMainFrame())
        frame->SetOpenFlag(m_nFlag, false);
}

void COrvoListaView::OnCloseView() {
    OnCloseList();
}
