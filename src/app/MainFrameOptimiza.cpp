// The optimisation commands: the weights and options sheets, the runs in a run window, the
// research series without one, and the distances between the solutions of chosen terms.
#include "app/MainFrameOptimiza.h"

#include "app/MainFrame.h"
#include "framework/CommandTable.h"
#include "framework/DocTemplate.h"
#include "framework/OrvoChildFrame.h"
#include "framework/OrvoView.h"
#include "framework/WaitCursor.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ParamOptimizacao.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/OptimizaUtil.h"
#include "optimui/DlgDistancias.h"
#include "optimui/DlgHCParam.h"
#include "optimui/DlgParagem.h"
#include "optimui/DlgSAParam.h"
#include "optimui/DlgSerieOptimiza.h"
#include "optimui/DlgTSParam.h"
#include "optimui/OpcaoSheet.h"
#include "optimui/OptimizaComandos.h"
#include "optimui/OptimizaDoc.h"
#include "optimui/OptimizaView.h"
#include "optimui/ParOptimiSheet.h"
#include "pickers/DlgTurmaMultTree.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/ComandosOptimizacao.h"
#include "store/TabHora.h"
#include "termsetup/DlgEpoca.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace MainFrameOptimiza {

namespace {

// The class picker over the current solution: the class timetables with an assignment, one
// choice.
TurmaHorario* EscolheTurma(CMainFrame* frame) {
    // The dialog writes the chosen names into nomes through its address, so the list is read only
    // after OK. OK with nothing chosen counts as a cancel.
    TabHora* tab = frame->GetTabHora();
    QStringList nomes;
    CDlgTurmaMultTree dlg(frame, tab, &nomes, 1, true);
    if (dlg.exec() != CDlgMultiTree::IDOK || nomes.isEmpty())
        return nullptr;
    // The result points into the current solution and holds only until the lessons are reloaded,
    // so a caller that reloads must keep the name and look it up again.
    return tab->GetTurmaHorario(nomes.front());
}

// Returns a reference to the one stored chooser, so SetSeletorTurma can assign through it. The
// static is built on first use, starting with the class picker, and is shared by every main
// window.
SeletorTurma& Seletor() {
    static SeletorTurma seletor = EscolheTurma;
    return seletor;
}

// Templates 1 to 4: the timetable windows.
std::vector<COrvoDoc*> DocumentosHorario(const CMainFrame* frame) {
    // The pointers are borrowed from the templates, and a position without a template adds
    // nothing. Callers pass the same list to AceitaPerda and then to Recarrega, so the documents
    // asked about are the ones whose flags are cleared.
    std::vector<COrvoDoc*> docs;
    for (int posicao = 1; posicao <= 4; ++posicao)
        if (CDocTemplate* tmpl = frame->GetTemplate(posicao))
            for (COrvoDoc* doc : tmpl->GetDocuments())
                docs.push_back(doc);
    return docs;
}

// Unsaved edits of the timetable windows would be lost: true when there are none or the user
// lets them go.
bool AceitaPerda(const std::vector<COrvoDoc*>& docs) {
    // One question covers all documents: with three open and two changed, the user is asked once.
    // An empty list has no changed document, so nothing is asked.
    const bool alterados = std::any_of(docs.begin(), docs.end(), [](COrvoDoc* d) { return d->IsModified(); });
    return !alterados ||
           AskQuestion(QStringLiteral("Há horários alterados que não foram gravados e que se vão perder.\n"
                                      "Deseja continuar ?"),
                       MB_YESNO) == IDYES;
}

// The stored lessons replace the current solution; the edits are gone with their undo records.
void Recarrega(CMainFrame* frame, const std::vector<COrvoDoc*>& docs) {
    // The order matters: the lessons are read first, then the modified flags and undo records of
    // the old ones are dropped, and the views are refreshed last so that they draw what was read.
    // No question is asked here; callers must have passed AceitaPerda.
    CWaitCursor espera;
    frame->GetTabHora()->RecarregaAulas();
    for (COrvoDoc* doc : docs)
        doc->SetModifiedFlag(false);
    frame->ClearCmdHorario();
    frame->UpdateHorarioViews(nullptr);
}

// A run window on template 5: it keeps the mode and the count of child windows and sets the
// optimising flag.
COptimizaDoc* AbreJanela(CMainFrame* frame, const CAlgoritmoParam* bloco) {
    // Null means that no window was opened and the optimising flag was not touched. Callers start
    // a run only on a document returned from here.
    CDocTemplate* tmpl = frame->GetTemplate(5);
    if (!tmpl || !tmpl->IsPronto())
        return nullptr;
    auto* doc = qobject_cast<COptimizaDoc*>(tmpl->CreateNewDocument());
    if (!doc)
        return nullptr;
    // The document gets the term and the algorithm block before its frame is opened, so the view
    // never meets an uninitialised document.
    doc->Init(frame->GetTabHora(), bloco);
    COrvoChildFrame* janela = frame->OpenDocumentFrame(doc);
    // Without a frame nothing else will close the document, so it is deleted here.
    if (!janela) {
        delete doc;
        return nullptr;
    }
    janela->SetCountsAsChild(false);
    // Three quarters of the area in each direction: 1200 by 800 gives 900 by 600. The
    // multiplication comes first, then the division.
    janela->resize(frame->GetMdiArea()->size() * 3 / 4);
    // Set last, once the window exists, so that a failed opening does not leave the main window
    // marked as optimising.
    frame->SetOptimizando(true);
    return doc;
}

// The sheet edits a copy, not the term's own parameters. The inner block destroys the sheet, which
// points at the copy, before the copy is handed back.
void OnParametros(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    if (!tab)
        return;
    ParamOptimizacao copia = tab->GetParametros();
    {
        CParOptimiSheet sheet(&copia, QStringLiteral("Parâmetros de Otimização"), frame);
        sheet.exec();
    }
    // Whatever closed the sheet, the copy holds what was applied.
    tab->SetParamOptimizacao(copia);
}

// Works as OnParametros does, but needs an open term as well, because the sheet is built from the
// term's number of hours.
void OnOpcoes(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    if (!tab || !tab->GetEpoca())
        return;
    ParamOptimizacao copia = tab->GetParametros();
    {
        COpcaoSheet sheet(&copia, tab->GetEpoca()->GetNumero_Horas(), QStringLiteral("Opções"), frame);
        sheet.exec();
    }
    tab->SetParamOptimizacao(copia);
}

// The placements reload the lessons that an undecided run's window would keep: refused meanwhile.
bool PassaColocacao(CMainFrame* frame) {
    return ComandosOptimizacao::Passa(frame->GetTabHora(), ComandosOptimizacao::Colocacao);
}

void OnColocacaoInicial(CMainFrame* frame) {
    // The reload refuses first while a run's result is undecided.
    if (!RecarregaAulas(frame, ComandosOptimizacao::Colocacao))
        return;
    // The lessons are already reloaded at this point: if no window opens, they stay reloaded and
    // no run starts.
    if (COptimizaDoc* doc = AbreJanela(frame, nullptr))
        doc->StartColocacaoInicial();
}

void OnIncremental(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    // The list is checked before the picker is shown, so the user does not choose a class for a
    // command that would then be refused. RecarregaAulas checks again after the choice.
    if (!tab || !Seletor() || !PassaColocacao(frame))
        return;
    TurmaHorario* escolhida = Seletor()(frame);
    if (!escolhida)
        return;
    // The name is copied because the reload replaces the solution that escolhida points into; the
    // pointer is not used after this.
    const QString sigla = escolhida->GetNome();
    if (!RecarregaAulas(frame, ComandosOptimizacao::Colocacao))
        return;
    // Looked up again in the reloaded solution. A class without a timetable there ends the
    // command, with the reload already done.
    TurmaHorario* turma = tab->GetTurmaHorario(sigla);
    if (!turma)
        return;
    // The class goes to the term's parameters and, when there is a solution, to those reached
    // through it, both before the run window is opened and the placement starts.
    tab->GetParametros().SetTurmaIncremental(turma);
    if (CSolucaoHorario* solucao = tab->GetSolucao())
        solucao->GetParametros().SetTurmaIncremental(turma);
    if (COptimizaDoc* doc = AbreJanela(frame, nullptr))
        doc->StartColocacaoIncremental();
}

// Does the steps of RecarregaAulas itself, because the exclusive access has to be obtained between
// the user's answer and the reload.
void OnIterativa(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    if (!tab || !PassaColocacao(frame))
        return;
    // Asked before the server is: a No takes nothing.
    const std::vector<COrvoDoc*> docs = DocumentosHorario(frame);
    if (!AceitaPerda(docs))
        return;
    CLink* link = frame->GetLink();
    // True only with a link in network mode, so a true value also proves that link is not null;
    // the release further down relies on that. Without a network no access is requested.
    const bool emRede = link && link->IsNET();
    // A refusal by the server returns before the reload, so the user's edits are still there.
    if (emRede && !link->SetExclusiveAccess(true))
        return;
    CSAParam bloco;
    Recarrega(frame, docs);
    bloco.m_bHeuristicaInicial = true;
    bloco.m_nTotalIteracoes = -1;
    bloco.m_nIterEstagnacao = 50;
    bloco.m_dVariacao = 0.25;
    // The list is emptied first so that the procedure added next is the only one in it, whatever
    // the block's constructor put there.
    bloco.LimpaProcedimentos();
    bloco.AddProcedimento(5);
    bloco.m_nProcedimentoInicial = 1;
    COptimizaDoc* doc = AbreJanela(frame, &bloco);
    if (!doc) {
        // No document exists to take over the exclusive access, so it is given back here.
        if (emRede)
            link->SetExclusiveAccess(false);
        return;
    }
    // The document is told before the start whether exclusive access is held. From here on this
    // function no longer releases it.
    doc->SetAcessoExclusivo(emRede);
    doc->StartNewSA();
}

// Closes the timetable and map windows, as opening another term does; false when one stays.
bool FechaJanelasHorario(CMainFrame* frame) {
    // subWindowList returns a list of its own, so closing windows does not disturb the loop.
    for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList()) {
        auto* janela = qobject_cast<COrvoChildFrame*>(w);
        COrvoView* view = janela ? janela->GetView() : nullptr;
        COrvoDoc* doc = view ? view->GetDocument() : nullptr;
        CDocTemplate* tmpl = doc ? doc->GetTemplate() : nullptr;
        // A window that is not a document window, or whose document has no template, gets position
        // 0 and is left open.
        const int posicao = tmpl ? tmpl->GetPosicao() : 0;
        // Positions 1 to 10 are closed except 5, the run windows: 3 is closed, 5 and 12 stay.
        // close() comes last in the condition, so it is called only on those. A refusal stops the
        // loop, but windows closed before it stay closed.
        if (posicao >= 1 && posicao <= 10 && posicao != 5 && !w->close())
            return false;
    }
    return true;
}

// A series of runs without a run window, on the series' worker, with the modal box meanwhile. It
// saves new terms and rebuilds the model: refused beside an undecided run window
// (COptimizaUtil::Init).
void CorreSerie(CMainFrame* frame, const CAlgoritmoParam& bloco, COptimizaUtil::ESerie serie) {
    COptimizaUtil util;
    // Init comes first, so a refused series closes no window.
    if (!util.Init(frame->GetTabHora(), &bloco) || !FechaJanelasHorario(frame))
        return;
    if (util.StartSerie(serie)) {
        CDlgSerieOptimiza caixa(&util, bloco.m_nExecucoes, frame);
        caixa.exec();
        // The box may be gone before the worker is. The wait keeps util, a local object, alive
        // until the worker ends, and the refresh below then sees the final model.
        util.WaitFim();
    }
    // Reached even when the series did not start, since the windows have been closed by then. The
    // old undo records are dropped before the views and the title are refreshed.
    frame->ClearCmdHorario();
    frame->UpdateHorarioViews(nullptr);
    frame->OnUpdateFrameTitle();
}

// The research runs reload the lessons that a run moves, or that an undecided run's window would
// keep: refused meanwhile.
bool PassaInvestigacao(CMainFrame* frame) {
    return ComandosOptimizacao::Passa(frame->GetTabHora(), ComandosOptimizacao::Investigacao);
}

// Shared by the three searches: TBloco is the parameter block, TDialogo the dialog that fills it,
// and start the document method called when a run window is used.
template <class TBloco, class TDialogo>
void OnInvestigacao(CMainFrame* frame, COptimizaUtil::ESerie serie, bool (COptimizaDoc::*start)()) {
    TabHora* tab = frame->GetTabHora();
    // The tests run from left to right: the command list, the open term, then the reload with its
    // question. Once they pass, tab is known not to be null.
    if (!PassaInvestigacao(frame) || !TemEpocaAberta(frame) ||
        !RecarregaAulas(frame, ComandosOptimizacao::Investigacao))
        return;
    TBloco bloco;
    {
        // Read after the reload, so the module count is that of the solution the run will use.
        // Cancelling the dialog leaves the lessons reloaded.
        const CSolucaoHorario* solucao = tab->GetSolucao();
        TDialogo dlg(&bloco, solucao ? solucao->GetNumModulos() : 0, frame);
        if (dlg.exec() != QDialog::Accepted)
            return;
    }
    // The number of executions picks the route: 3 runs a series of three behind the modal box, 0
    // opens a run window for a single run.
    if (bloco.m_nExecucoes >= 1) {
        CorreSerie(frame, bloco, serie);
        return;
    }
    if (COptimizaDoc* doc = AbreJanela(frame, &bloco))
        (doc->*start)();
}

void OnVazia(CMainFrame* frame) {
    if (!RecarregaAulas(frame, ComandosOptimizacao::Investigacao))
        return;
    if (COptimizaDoc* doc = AbreJanela(frame, nullptr))
        doc->StartEmpty();
}

void OnCOSA(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    if (!PassaInvestigacao(frame) || !TemEpocaAberta(frame) ||
        !RecarregaAulas(frame, ComandosOptimizacao::Investigacao))
        return;
    {
        // The dialog works on the term itself instead of a parameter block, which is why the run
        // window is opened with a null block.
        CDlgParagem dlg(frame, tab);
        if (dlg.exec() != QDialog::Accepted)
            return;
    }
    if (COptimizaDoc* doc = AbreJanela(frame, nullptr))
        doc->StartColocacaoCOSA();
}

void OnDistancias(CMainFrame* frame) {
    TabHora* tab = frame->GetTabHora();
    if (!tab)
        return;
    std::vector<int> escolhidas;
    bool entreSi = false;
    {
        CDlgEpoca dlg(tab->GetDatabase(), &escolhidas, true, frame, 0, true);
        if (dlg.exec() != QDialog::Accepted || escolhidas.empty())
            return;
        // Read before the block ends, because the dialog holding the answer is destroyed there.
        entreSi = dlg.GetDistanciasEntreSi();
    }
    CWaitCursor espera;
    CDlgDistancias dlg(tab, escolhidas, frame, entreSi);
    dlg.exec();
}

} // namespace

bool TemEpocaAberta(CMainFrame* frame) {
    // A term counts as open only when both the term and its solution are present; either one
    // missing brings up the message.
    const TabHora* tab = frame->GetTabHora();
    if (tab && tab->GetEpoca() && tab->GetSolucao())
        return true;
    ShowMessageBox(QStringLiteral("Nenhuma época aberta."), QString(), MB_ICONWARNING);
    return false;
}

bool RecarregaAulas(CMainFrame* frame, ComandosOptimizacao::Comando comando) {
    // The list is tested before the user is asked, so nobody agrees to lose edits for a command
    // that is then refused.
    if (!frame->GetTabHora() || !ComandosOptimizacao::Passa(frame->GetTabHora(), comando))
        return false;
    const std::vector<COrvoDoc*> docs = DocumentosHorario(frame);
    if (!AceitaPerda(docs))
        return false;
    Recarrega(frame, docs);
    return true;
}

void LigaComandos(CMainFrame* frame) {
    if (CDocTemplate* tmpl = frame->GetTemplate(5)) {
        // Both makers are stored and run later, whenever a run window is opened. They and the
        // handlers below keep the frame as a plain pointer, so the frame must outlive them.
        tmpl->SetFabricas([frame](CDocTemplate* t) -> COrvoDoc* { return new COptimizaDoc(t, frame); },
                          [](COrvoDoc*) -> COrvoView* { return new COptimizaView; });
    }
    CCommandRegistry* r = frame->GetRegistry();
    r->SetHandler(ID_OPT_PARAMETROS, [frame] { OnParametros(frame); });
    r->SetHandler(ID_OPT_OPCOES, [frame] { OnOpcoes(frame); });
    r->SetHandler(ID_COLOCACAO_INICIAL, [frame] { OnColocacaoInicial(frame); });
    r->SetHandler(ID_COLOCACAO_INCREMENTAL, [frame] { OnIncremental(frame); });
    r->SetHandler(ID_OTIMIZACAO_ITERATIVA, [frame] { OnIterativa(frame); });
    r->SetHandler(ID_TABU_SEARCH, [frame] {
        OnInvestigacao<CTSParam, CDlgTSParam>(frame, COptimizaUtil::SERIE_TABU_SEARCH,
                                              &COptimizaDoc::StartTabuSearch);
    });
    r->SetHandler(ID_NEW_SA, [frame] {
        OnInvestigacao<CSAParam, CDlgSAParam>(frame, COptimizaUtil::SERIE_NEW_SA, &COptimizaDoc::StartNewSA);
    });
    r->SetHandler(ID_HILL_CLIMBING, [frame] {
        OnInvestigacao<CHCParam, CDlgHCParam>(frame, COptimizaUtil::SERIE_HILL_CLIMBING,
                                              &COptimizaDoc::StartHillClimbing);
    });
    r->SetHandler(ID_OPT_VAZIA, [frame] { OnVazia(frame); });
    r->SetHandler(ID_OPT_COSA, [frame] { OnCOSA(frame); });
    r->SetHandler(ID_OPT_DISTANCIAS, [frame] { OnDistancias(frame); });
}

bool IsRuleOk(const CMainFrame* frame, int id) {
    // The groups match the checks the commands make when they run, so a new research or placement
    // command needs its case here too. Other numbers, such as the weights and options sheets, are
    // not restricted by this rule.
    switch (id) {
    case ID_TABU_SEARCH:
    case ID_NEW_SA:
    case ID_HILL_CLIMBING:
    case ID_OPT_VAZIA:
    case ID_OPT_COSA:
        return ComandosOptimizacao::Permite(frame->GetTabHora(), ComandosOptimizacao::Investigacao);
    case ID_COLOCACAO_INICIAL:
    case ID_COLOCACAO_INCREMENTAL:
    case ID_OTIMIZACAO_ITERATIVA:
        return ComandosOptimizacao::Permite(frame->GetTabHora(), ComandosOptimizacao::Colocacao);
    default:
        return true;
    }
}

void SetSeletorTurma(SeletorTurma seletor) {
    // The test is made before the move, so an empty function is replaced by the picker and the
    // stored chooser is never left empty.
    Seletor() = seletor ? std::move(seletor) : SeletorTurma(EscolheTurma);
}

} // namespace MainFrameOptimiza
