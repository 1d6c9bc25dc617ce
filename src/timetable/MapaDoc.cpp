/*
 * Holds the text rows of an overview map and serves them to the grid, the printing code and the
 * CSV export. Init takes the grid from the first view, clears the rows and calls BuildRows, then
 * BuildColumns, which hands the grid a pointer to m_Linhas. A double click runs from OnGridDblClk
 * through OpenEntity to Abre, which opens the timetable by the replaceable callback or by the main
 * frame.
 */
#include "timetable/MapaDoc.h"

#include "controls/GridWnd.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoView.h"
#include "framework/WaitCursor.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "platform/FicheiroSaida.h"
#include "platform/FileChooser.h"
#include "platform/MessageHandler.h"
#include "platform/TextoCsv.h"
#include "reports/ReportCsv.h"
#include "store/TabHora.h"
#include "timetable/GridView.h"

CMapaDoc::CMapaDoc(CDocTemplate* tmpl) : COrvoDoc(tmpl) {}

CMapaDoc::~CMapaDoc() {
    // The grid holds a pointer to m_Linhas, which dies with the document. The QPointer is already
    // null when the grid was destroyed first.
    if (m_pGrid)
        m_pGrid->SetDados(QStringList(), nullptr);
}

void CMapaDoc::Init(TabHora* tabHora, CFramePrincipal* mainFrame, Disciplina*) {
    m_pTabHora = tabHora;
    m_pMainFrame = mainFrame;
    if (!GetViews().empty())
        if (auto* view = dynamic_cast<CGridView*>(GetViews().front()))
            m_pGrid = view->GetGrid();
    const TEpoca* epoca = tabHora ? tabHora->GetEpoca() : nullptr;
    m_nDias = epoca ? epoca->GetNumero_Dias() : 0;
    m_nHoras = epoca ? epoca->GetNumero_Horas() : 0;
    // BuildRows appends, so a second Init without this would double the rows.
    m_Linhas.clear();
    BuildRows();
    BuildColumns();
}

void CMapaDoc::BuildColumns() {
    m_Cabecalhos = {GetNameHeading()};
    m_Larguras = {20};
    // Days outside, hours inside: BuildRows has to fill its cells in the same order. With 10 hours
    // a day, day 2 hour 3 is column (2 - 1) * 10 + 3 = 13, column 0 being the name.
    for (int d = 1; d <= m_nDias; ++d)
        for (int h = 1; h <= m_nHoras; ++h) {
            const QString cabecalho = QStringLiteral("%1 -- %2").arg(GetNomeDia(d), GetNomeHora(h));
            m_Cabecalhos << cabecalho;
            m_Larguras.push_back(static_cast<int>(cabecalho.size()));
        }
    if (!m_pGrid)
        return;
    m_pGrid->SetDados(m_Cabecalhos, &m_Linhas);
    for (int c = 0; c < m_Cabecalhos.size(); ++c)
        m_pGrid->SetColumnWidth(c, m_Larguras[static_cast<size_t>(c)] + (ColunasDiaHora() ? 0 : 3));
    m_pGrid->SelectRow(0);
}

QString CMapaDoc::GetPrintTitle() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return GetTitle() + QStringLiteral(" da Época: ") + (epoca ? epoca->GetSigla() : QString());
}

QStringList CMapaDoc::GetColumnTexts(int i) const {
    QStringList textos;
    // A row shorter than i gives an empty text, so the result keeps one entry per row.
    for (const QStringList& linha : m_Linhas)
        textos << (i < linha.size() ? linha[i] : QString());
    return textos;
}

int CMapaDoc::GetNumHoras() const {
    return m_pTabHora ? m_nHoras : 0;
}

QString CMapaDoc::GetTitulo() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca ? epoca->GetTitulo() : QString();
}

QString CMapaDoc::GetSubTitulo() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca ? epoca->GetSubTitulo() : QString();
}

QString CMapaDoc::GetNomeDia(int dia) const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca ? epoca->GetNomeDia(dia) : QString();
}

QString CMapaDoc::GetNomeHora(int hora) const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca ? epoca->GetNomeHora(hora) : QString();
}

void CMapaDoc::OnGridDblClk(int row) {
    // The first cell is the row's name and the key OpenEntity searches by.
    if (row >= 0 && row < static_cast<int>(m_Linhas.size()) && !m_Linhas[static_cast<size_t>(row)].isEmpty())
        OpenEntity(m_Linhas[static_cast<size_t>(row)].front());
}

void CMapaDoc::OpenEntity(const QString&) {}

void CMapaDoc::Abre(int kind, TemHorario* horario) {
    // Lookups by name pass their result straight in, so null means that no row entity was found.
    // The static casts below rely on kind matching the real type of horario.
    if (!horario)
        return;
    if (m_fnAbre) {
        m_fnAbre(kind, horario);
        return;
    }
    if (!m_pMainFrame)
        return;
    switch (kind) {
    case CFramePrincipal::AbreDocentes:
        m_pMainFrame->OpenHorarioDocente(static_cast<ProfessorHorario*>(horario));
        break;
    case CFramePrincipal::AbreTurma:
        m_pMainFrame->OpenHorarioTurma(static_cast<TurmaHorario*>(horario));
        break;
    case CFramePrincipal::AbreSala:
        m_pMainFrame->OpenHorarioSala(static_cast<SalaHorario*>(horario));
        break;
    default:
        break;
    }
}

void CMapaDoc::AcrescentaNome(QString& texto, const QString& nome) {
    // Compares whole names between slashes: "10A" is still added to "10AB", but not to "10AB/10A".
    if (nome.isEmpty() || texto.split(QLatin1Char('/')).contains(nome))
        return;
    if (!texto.isEmpty())
        texto += QLatin1Char('/');
    texto += nome;
}

QString CMapaDoc::CompletaNomeCsv(const QString& caminho) {
    return TextoCsv::NomeCsv(caminho);
}

void CMapaDoc::OnExportar() {
    QString caminho;
    if (!ReportCsv::EscolheFicheiro(GetExportFileName() + QStringLiteral(".csv"), caminho))
        return;
    CWaitCursor espera;
    ExportaCsv(caminho);
}

bool CMapaDoc::ExportaCsv(const QString& pedido) {
    // The whole text is put together in memory first and written by one call.
    QByteArray dados = TextoCsv::Linha(m_Cabecalhos);
    for (const QStringList& linha : m_Linhas)
        dados += TextoCsv::Linha(linha);
    return TextoCsv::GravaFicheiro(pedido, dados);
}
