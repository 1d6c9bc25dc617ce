/*
 * Lists the weeks of the current term and turns the selected ones into printed pages or an export.
 * OnInitialUpdate must fill the list first; OnOK then calls the virtual Carrega, which builds one
 * solution per selected week, and ListaHorarios, through which a subclass hands over the
 * timetables it took from them. The view owns the solutions until the next load or its own end, so
 * the timetables are used within that time.
 */
#include "timetable/CalendarPrintView.h"

#include "controls/BotoesDialogo.h"
#include "controls/ImagensLista.h"
#include "controls/Impressora.h"
#include "controls/LigaItem.h"
#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"
#include "model/RelatorioCarga.h"
#include "model/Sala.h"
#include "model/TemHorario.h"
#include "model/print/PaginasImpressao.h"
#include "model/solucao/SolucaoHorario.h"
#include "panes/ExportaHorarios.h"
#include "panes/ListaFrame.h"
#include "store/TabHora.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CCalendarPrintView::CCalendarPrintView(CListaFrame* frame)
    : QWidget(frame), m_pFrame(frame), m_pTabHora(frame ? frame->GetTabHora() : nullptr),
      m_bExporta(frame && frame->IsExporta()), m_pList(new CListCtrlEx(this)) {
    const auto [botoes, ok, cancelar] = BotoesCentrados(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addLayout(botoes);
    setMinimumSize(200, 260);
    connect(ok, &QPushButton::clicked, this, &CCalendarPrintView::OnOK);
    connect(cancelar, &QPushButton::clicked, this, &CCalendarPrintView::Fecha);
    // The row is selected first because Carrega reads the selection, not the clicked item.
    LigaItem(m_pList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        item->setSelected(true);
        OnOK();
    });
}

// Defined here, where CSolucaoHorario is a complete type; the header only declares it, and the
// owning pointers need the full type to delete it.
CCalendarPrintView::~CCalendarPrintView() = default;

void CCalendarPrintView::OnInitialUpdate() {
    // Rows stay in the order of the weeks.
    m_pList->SetOrdenada(false);
    m_pList->AddColumn(QString());
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    if (epoca) {
        // The weeks as the table holds them now, by start date and sigla.
        std::vector<std::unique_ptr<TEpoca>> lidas;
        // The terms read here live only to the end of this block, so each week's sigla, date and
        // number are copied into m_Semanas.
        m_pTabHora->CarregaEpocas(lidas, epoca->GetNumEpoca());
        std::vector<const TEpoca*> semanas;
        for (const auto& e : lidas)
            semanas.push_back(e.get());
        for (const TEpoca* s : semanas) {
            const CDateTime& data = s->GetData_Inicio();
            const QDate inicio(data.GetYear(), data.GetMonth(), data.GetDay());
            m_Semanas.push_back({s->GetSigla(), inicio, s->GetNumEpoca()});
            const int row = m_pList->GetItemCount();
            m_pList->SetCellText(row, 0, inicio.toString(QStringLiteral("dd / MM / yyyy")),
                                 CImagensLista::Imagem(163));
            // The row carries its index in m_Semanas, 2 for the third week, and Carrega finds the
            // week by it.
            m_pList->SetRowData(row, static_cast<qlonglong>(m_Semanas.size() - 1));
        }
    }
    m_pList->setColumnWidth(0, 180);
}

bool CCalendarPrintView::Carrega() {
    m_Solucoes.clear();
    if (!m_pTabHora)
        return true;
    CRelatorioCarga erros;
    // One list of the rooms, without the empty places, serves every week's solution.
    std::vector<Sala*> salas;
    for (const auto& s : m_pTabHora->GetSalas())
        if (s)
            salas.push_back(s.get());
    for (int row : m_pList->GetSelectedRows()) {
        const SSemana& semana = m_Semanas[static_cast<size_t>(m_pList->GetRowData(row))];
        // A week whose number no longer gives a term is passed over, and the others still load.
        TEpoca* epoca = m_pTabHora->GetEpoca(semana.numEpoca);
        if (!epoca)
            continue;
        // A refusal drops the weeks already loaded too: if the second of three fails, the first
        // goes as well, so no partial set is printed.
        if (!m_pTabHora->CarregaDiasHoras(epoca)) {
            m_Solucoes.clear();
            return false;
        }
        auto solucao = std::make_unique<CSolucaoHorario>(m_pTabHora, epoca);
        solucao->LoadSalas(salas);
        // A week whose assignments fail their checks is kept, without lessons.
        if (solucao->CheckAtribuicoesDisciplinas(erros) && solucao->CheckAtribuicoesDocentes(erros)) {
            m_pTabHora->CarregaAulasSolucao(solucao.get(), semana.numEpoca);
            m_pTabHora->VerificaProfessores(solucao.get(), semana.numEpoca);
        }
        m_Solucoes.push_back(std::move(solucao));
    }
    return true;
}

void CCalendarPrintView::OnOK() {
    // A refused load returns before Fecha, so the selection stays for another try. Past this point
    // the window closes in every case, also when nothing was selected or the print dialog was
    // cancelled.
    if (!Carrega())
        return;
    const QList<TemHorario*> horarios = ListaHorarios();
    // One page per timetable: two weeks with ten timetables each make 20 pages.
    m_nPaginas = static_cast<int>(horarios.size());
    if (m_nPaginas > 0) {
        if (m_bExporta) {
            Exporta();
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setResolution(600);
            printer.setDocName(m_pFrame ? m_pFrame->GetTituloDocumento() : QString());
            if (CImpressora::Pede(&printer, m_nPaginas, this))
                Imprime(&printer);
        }
    }
    Fecha();
}

void CCalendarPrintView::Imprime(QPrinter* printer) {
    const QList<TemHorario*> horarios = ListaHorarios();
    // Read after the print dialog, so that the drawing area follows the paper and resolution
    // chosen there.
    const QSize pagina = printer->pageLayout().paintRectPixels(printer->resolution()).size();
    CPaginasImpressao::Imprime(
        *printer, static_cast<int>(horarios.size()),
        [&horarios, pagina](QPainter& painter, int p) { horarios[p]->DrawHorario(painter, pagina, false); });
}

// The kind, the name and the timetables come from the subclass's overrides, so one method serves
// all the kinds of week list.
void CCalendarPrintView::Exporta() {
    CExportaHorarios::SPedido pedido;
    pedido.horarios = ListaHorarios();
    pedido.nome = GetNomeExporta();
    pedido.tipo = GetTipo();
    pedido.calendario = true;
    for (const auto& s : m_Solucoes)
        pedido.solucoes.push_back(s.get());
    CExportaHorarios::Exporta(m_pTabHora, pedido);
}

void CCalendarPrintView::Fecha() {
    // Without a frame there is no window to close.
    if (m_pFrame)
        m_pFrame->close();
}
