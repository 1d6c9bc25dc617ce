// The overview maps (templates 6 to 10) and the print and export selection windows of the main
// frame.
#include "app/MainFrame.h"
#include "framework/DocTemplate.h"
#include "framework/OrvoChildFrame.h"
#include "framework/WaitCursor.h"
#include "panes/DlgEscMultDocenteView.h"
#include "panes/DlgEscMultSalaView.h"
#include "panes/DlgEscMultTurmaView.h"
#include "panes/ExportaHorarios.h"
#include "panes/ListaFrame.h"
#include "pickers/DlgDisciplina.h"
#include "store/TabHora.h"
#include "timetable/CalendarDocenteView.h"
#include "timetable/CalendarSalaView.h"
#include "timetable/CalendarTurmaView.h"
#include "timetable/DiscTurDoc.h"
#include "timetable/GridView.h"
#include "timetable/MapAtrPrf.h"
#include "timetable/MapaHorDoc.h"
#include "timetable/MapaHorSala.h"
#include "timetable/MapaHorTur.h"

namespace {
// The unchecked cast to CMapaDoc holds only while each Doc registered through here derives from
// it. The frame is captured as a plain pointer, so these makers must not run after it is gone.
template <class Doc> void Regista(CMainFrame* frame, int posicao) {
    if (CDocTemplate* tmpl = frame->GetTemplate(posicao))
        tmpl->SetFabricas([](CDocTemplate* t) -> COrvoDoc* { return new Doc(t); },
                          [frame](COrvoDoc* doc) -> COrvoView* {
                              return new CGridView(static_cast<CMapaDoc*>(doc), frame);
                          });
}
} // namespace

// The positions passed to AbreMapa must match those registered here. Position 9 receives its
// makers but no command in this method.
void CMainFrame::LigaComandosMapas() {
    Regista<CMapaHorDoc>(this, 6);
    Regista<CMapaHorTur>(this, 7);
    Regista<CMapaHorSala>(this, 8);
    Regista<CMapAtrPrf>(this, 9);
    Regista<CDiscTurDoc>(this, 10);
    m_Registry.SetHandler(32929, [this] { AbreMapa(6, nullptr); });
    m_Registry.SetHandler(32930, [this] { AbreMapa(7, nullptr); });
    m_Registry.SetHandler(32932, [this] { AbreMapa(8, nullptr); });
    m_Registry.SetHandler(32975, [this] { OnHorarioDisciplina(); });

    // In both opening methods the first argument is 0 for classes, 1 for teachers and 3 for rooms;
    // 2 is not used.
    m_Registry.SetHandler(32824, [this] { AbreEscolha(0, false); });
    m_Registry.SetHandler(32823, [this] { AbreEscolha(1, false); });
    m_Registry.SetHandler(32822, [this] { AbreEscolha(3, false); });
    m_Registry.SetHandler(33185, [this] { AbreSemanas(0, false); });
    m_Registry.SetHandler(33186, [this] { AbreSemanas(1, false); });
    m_Registry.SetHandler(33187, [this] { AbreSemanas(3, false); });
    // The export commands wait for the batch export.
    if (!CExportaHorarios::Disponivel())
        return;
    // Each pair of ids does the same thing: 32999 stands in the export menu of a term without
    // weeks, 32980 in the submenu shown when there are weeks.
    for (int id : {32999, 32980})
        m_Registry.SetHandler(id, [this] { AbreEscolha(0, true); });
    for (int id : {32998, 32981})
        m_Registry.SetHandler(id, [this] { AbreEscolha(1, true); });
    for (int id : {33001, 32982})
        m_Registry.SetHandler(id, [this] { AbreEscolha(3, true); });
    m_Registry.SetHandler(33188, [this] { AbreSemanas(0, true); });
    m_Registry.SetHandler(33190, [this] { AbreSemanas(1, true); });
    m_Registry.SetHandler(33192, [this] { AbreSemanas(3, true); });
}

// Unlike AbreHorario, this makes a new document at each call and does not look for an open one.
// Only the map at position 10 is given a subject; the others get null.
void CMainFrame::AbreMapa(int posicao, Disciplina* disciplina) {
    CDocTemplate* tmpl = GetTemplate(posicao);
    if (!tmpl || !tmpl->IsPronto())
        return;
    if (!ActiveChildFrame()) {
        m_nChildCount = 0;
        SetOperationMode(ModoHorario);
    }
    auto* doc = static_cast<CMapaDoc*>(tmpl->CreateNewDocument());
    if (!doc)
        return;
    COrvoChildFrame* frame = OpenDocumentFrame(doc);
    if (!frame)
        return;
    // The map is built once its view exists.
    doc->Init(m_pTabHora.get(), this, disciplina);
    frame->setWindowTitle(doc->GetTitle());
    ++m_nChildCount;
    // A flag of zero means the map has none to record.
    if (doc->GetFlag())
        SetOpenFlag(doc->GetFlag(), true);
}

void CMainFrame::OnHorarioDisciplina() {
    QStringList siglas;
    TDlgDisciplina dialogo(this, m_pTabHora.get(), &siglas, true);
    if (dialogo.exec() != TDlgDisciplina::IDOK || siglas.isEmpty())
        return;
    // Only the first name of the dialog's list is used.
    if (Disciplina* disciplina = m_pTabHora->GetDisciplina(siglas.front()))
        AbreMapa(10, disciplina);
}

void CMainFrame::AbreEscolha(int tipo, bool exporta) {
    // The optional holds a wait cursor for exports only, and keeps it until the method returns.
    std::optional<CWaitCursor> espera;
    if (exporta)
        espera.emplace();
    // tipo is used as an index, so it must be 0, 1 or 3; slot 2 is an empty filler that keeps
    // rooms at 3.
    static const QString titulos[] = {QStringLiteral("Orvo - Turmas"), QStringLiteral("Orvo - Docentes"),
                                      QString(), QStringLiteral("Orvo - Salas")};
    auto* frame = new CListaFrame(this, m_pTabHora.get(), exporta, QStringLiteral("Escolha"),
                                  exporta ? QString() : titulos[tipo]);
    CDlgMultiTreeView* pane = nullptr;
    if (tipo == 0)
        pane = new CDlgEscMultTurmaView(frame);
    else if (tipo == 1)
        pane = new CDlgEscMultDocenteView(frame);
    else
        pane = new CDlgEscMultSalaView(frame);
    // The pane goes into its frame first, is initialised next and is shown last. The frame
    // receives the pane's OnAccept as its action.
    frame->SetPane(pane, [pane] { pane->OnAccept(); });
    pane->OnInitialUpdate();
    frame->Mostra();
}

void CMainFrame::AbreSemanas(int tipo, bool exporta) {
    std::optional<CWaitCursor> espera;
    if (exporta)
        espera.emplace();
    static const char* nomes[] = {"Turmas", "Docentes", "", "Salas"};
    const QString nome = QString::fromLatin1(nomes[tipo]);
    // For teachers an export is titled "Docentes-Calendário" and a print selection "Docentes -
    // Calendário"; the two differ only in the spaces.
    const QString titulo =
        exporta ? nome + QStringLiteral("-Calendário") : nome + QStringLiteral(" - Calendário");
    auto* frame = new CListaFrame(this, m_pTabHora.get(), exporta, QStringLiteral("Semanas"), titulo);
    CCalendarPrintView* view = nullptr;
    if (tipo == 0)
        view = new CCalendarTurmaView(frame);
    else if (tipo == 1)
        view = new CCalendarDocenteView(frame);
    else
        view = new CCalendarSalaView(frame);
    frame->SetPane(view, [view] { view->OnOK(); });
    view->OnInitialUpdate();
    frame->Mostra();
}
