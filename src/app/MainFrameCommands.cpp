// Dispatch and enabling of the main window's commands, and the commands of "&Janela" and
// "Aj&uda".
#include "app/MainFrame.h"

#include "app/MainFrameBaseDados.h"
#include "app/MainFrameExportaPlataformas.h"
#include "app/MainFrameImportaPlataformas.h"
#include "app/MainFrameOptimiza.h"
#include "app/MainFrameReunioes.h"
#include "app/Orvo32App.h"
#include "framework/CommandTable.h"
#include "framework/MdiTabOptions.h"
#include "framework/OrvoChildFrame.h"
#include "framework/OrvoDoc.h"
#include "framework/OrvoView.h"
#include "framework/WaitCursor.h"
#include "model/Epoca.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "session/Link.h"
#include "store/ComandosOptimizacao.h"
#include "store/TabHora.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QToolBar>

namespace {

// Holds the one opener that OnAjuda calls. It lives in a function-local static, built with the
// desktop service on first use, and is returned by reference so that SetUrlOpener can assign a
// replacement through it.
std::function<bool(const QUrl&)>& Abridor() {
    static std::function<bool(const QUrl&)> abridor = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return abridor;
}

} // namespace

// Gives each command of the table its action first, then wires this window's own handlers and lets
// each command group wire its own. A command left without a handler here stays disabled unless the
// active child window answers for it, because updateActions asks IsWired before the rules.
void CMainFrame::LigaComandos() {
    // Every command of the table has its actions; the handlers of this window follow.
    for (const SComando& c : CCommandTable::Comandos())
        m_Registry.Action(c.id);
    m_Registry.SetHandler(ID_EPOCA_ABRIR, [this] { OnEpocaAbrir(); });
    m_Registry.SetHandler(ID_EPOCA_GRAVAR, [this] { OnEpocaGravar(); });
    m_Registry.SetHandler(ID_EPOCA_CONSOLIDAR, [this] { OnEpocaConsolidar(); });
    m_Registry.SetHandler(ID_EPOCA_GRAVARCOMO, [this] { OnEpocaGravarComo(); });
    m_Registry.SetHandler(ID_EPOCA_COPIAR, [this] { OnEpocaCopiar(); });
    m_Registry.SetHandler(ID_EPOCA_CONFIGURAR, [this] { OnEpocaConfigurar(); });
    m_Registry.SetHandler(ID_UTILIZADORES, [this] { OnUtilizadores(); });
    m_Registry.SetHandler(ID_APP_EXIT, [this] { close(); });
    m_Registry.SetHandler(ID_ANULAR, [this] { UndoCmdHorario(); });
    m_Registry.SetHandler(ID_WINDOW_CASCADE, [this] { m_pMdiArea->cascadeSubWindows(); });
    m_Registry.SetHandler(ID_WINDOW_TILE_HORZ, [this] { m_pMdiArea->tileSubWindows(); });
    m_Registry.SetHandler(ID_MODO_FLUTUANTE, [this] { OnModoFlutuante(); });
    m_Registry.SetHandler(ID_FECHA_TUDO, [this] { OnFechaTudo(); });
    m_Registry.SetHandler(ID_BARRA_FERRAMENTAS, [this] { OnBarraFerramentas(); });
    m_Registry.SetHandler(32966, [this] { OnLimparViolacoes(); });
    m_Registry.SetHandler(33006, [this] { OnDefinirAtribuicoes(); });
    // The lambda copies the id, since the loop variable is gone by the time the command runs;
    // OnFormAtrib then chooses the form from it.
    for (int id : {32951, 32957, 33005})
        m_Registry.SetHandler(id, [this, id] { OnFormAtrib(id); });
    for (int id : {32807, 32806})
        m_Registry.SetHandler(id, [this, id] { OnFormTurmaAtrib(id); });
    // A command without an item that does nothing, enabled as the database tools are.
    m_Registry.SetHandler(32965, [] {});
    m_Registry.SetHandler(ID_AJUDA_INDICE, [this] { OnAjuda(QStringLiteral("index.html")); });
    m_Registry.SetHandler(ID_AJUDA_USAR, [this] { OnAjuda(QStringLiteral("ajuda.html")); });
    m_Registry.SetHandler(ID_APP_ABOUT, [this] {
        if (m_pApp)
            m_pApp->OnAppAbout();
    });
    LigaComandosMapas();
    LigaComandosRelatorios();
    LigaComandosTabelas();
    MainFrameOptimiza::LigaComandos(this);
    MainFrameBaseDados::LigaComandos(this);
    MainFrameExportaPlataformas::LigaComandos(this);
    MainFrameImportaPlataformas::LigaComandos(this);
    MainFrameReunioes::LigaComandos(this);
    // Both commands are toggles. They must be checkable before updateActions sets their state,
    // because an action that is not checkable ignores a check.
    m_Registry.Action(ID_MODO_FLUTUANTE)->setCheckable(true);
    m_Registry.Action(ID_BARRA_FERRAMENTAS)->setCheckable(true);
}

// Offers the command to the active child window and falls back on this window's handler only when
// the child does not take it. The rule is tested again here, and not just in updateActions,
// because the state may have changed since the last refresh. A command that is not wired returns
// without a refresh, as nothing has run.
void CMainFrame::OnCommand(int id) {
    // The active child window (its frame, then its view) comes first; what it did (an undo list
    // filled or emptied, a selection changed) shows at once in the enabled commands and their keys.
    if (COrvoChildFrame* frame = ActiveChildFrame())
        if (frame->OnCommand(id)) {
            updateActions();
            return;
        }
    if (!m_Registry.IsWired(id))
        return;
    // A rule that no longer holds ends the command as a disabled item would; a rule with L asks
    // the server again.
    if (!IsRuleOk(id)) {
        updateActions();
        return;
    }
    m_Registry.Run(id);
    updateActions();
}

// Tests a single command with an empty lock answer, so nothing learnt in an earlier pass is
// reused.
bool CMainFrame::IsRuleOk(int id) {
    std::optional<bool> podeBloquear;
    return IsRuleOk(id, podeBloquear);
}

// Decides whether this window may run the command. The undo, arrange and close-all commands have
// rules of their own and return at once; the others must pass the optimisation and export rules
// and then each letter of their table entry. A command that is not in the table has no letters and
// passes. With the letters "TR", for example, the command needs an open term and no optimisation
// running; the first letter that fails ends the test. podeBloquear carries the server's answer
// between calls of one pass.
bool CMainFrame::IsRuleOk(int id, std::optional<bool>& podeBloquear) {
    const int tabs = m_pOpcoes ? m_pOpcoes->ShowMDITabs : 2;
    switch (id) {
    case ID_ANULAR:
        return !m_Undo.empty() &&
               ComandosOptimizacao::Permite(m_pTabHora.get(), ComandosOptimizacao::AnulaHorario);
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
        // Windows can be arranged only when they float: in table mode, or when the tab option is
        // 0.
        return m_nOperationMode == ModoTabela || tabs == 0;
    case ID_FECHA_TUDO:
        return ActiveChildFrame() != nullptr && !m_bOptimizando;
    default:
        break;
    }
    // These rules come before the table lookup, so they also bind a command that has no table
    // entry.
    if (!MainFrameOptimiza::IsRuleOk(this, id) || !MainFrameExportaPlataformas::IsRuleOk(this, id))
        return false;
    const SComando* c = CCommandTable::Procura(id);
    if (!c)
        return true;
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    for (const char* r = c->regras; *r; ++r) {
        switch (*r) {
        case 'T':
            if (!epoca)
                return false;
            break;
        case 'R':
            if (m_bOptimizando)
                return false;
            break;
        // This letter and K below also fail without an open term, so neither relies on a T beside
        // it.
        case 'C':
            if (!epoca || epoca->IsConsolidada())
                return false;
            break;
        case 'K':
            if (!epoca || epoca->IsSemana())
                return false;
            break;
        case 'L':
            // The server is asked at the first L that is reached, and later commands of the same
            // pass reuse the answer. Letters to the left of L are tested first, so a command they
            // refuse costs no question. Without a link there is nobody to ask, and the lock counts
            // as available.
            if (!podeBloquear)
                podeBloquear = !m_pLink || m_pLink->CanLockAccess();
            if (!*podeBloquear)
                return false;
            break;
        // Refuses the command while its own open flag is set, or that of a command the table names
        // as excluding it.
        case 'O':
            if (IsOpenFlag(id))
                return false;
            for (int outro : CCommandTable::OutrosAbertos(id))
                if (IsOpenFlag(outro))
                    return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// Brings the commands, check marks, timetables, indicators and export panes into line with the
// current state. It returns at once while there is no MDI area.
void CMainFrame::updateActions() {
    if (!m_pMdiArea)
        return;
    const COrvoChildFrame* frame = ActiveChildFrame();
    // One question to the server per pass, and only for a command that could run.
    std::optional<bool> podeBloquear;
    for (int id : m_Registry.Ids()) {
        bool activo = false;
        // An answer from the active child window is final, be it yes or no. Only when the child
        // has none, or no child is active, do this window's handler and rules decide.
        if (const std::optional<bool> daJanela = frame ? frame->IsCommandEnabled(id) : std::nullopt)
            activo = *daJanela;
        else
            activo = m_Registry.IsWired(id) && IsRuleOk(id, podeBloquear);
        m_Registry.SetEnabled(id, activo);
    }
    const int tabs = m_pOpcoes ? m_pOpcoes->ShowMDITabs : 2;
    m_Registry.SetChecked(ID_MODO_FLUTUANTE, tabs == 0);
    // Worked out afresh from the bars, as a bar can be hidden without going through the command.
    // One bar that is not hidden is enough. isHidden looks at the bar itself, so a bar still
    // counts while the main window is not on screen yet.
    m_bToolbarVisible = false;
    for (QToolBar* barra : m_pBarras)
        m_bToolbarVisible = m_bToolbarVisible || (barra && !barra->isHidden());
    m_Registry.SetChecked(ID_BARRA_FERRAMENTAS, m_bToolbarVisible);
    ActualizaHorarios();
    ActualizaIndicadores();
    // The export panes follow the export flag.
    SetPaneText(1, m_bExportando ? QStringLiteral("Exportar horários: ") : QStringLiteral(" "));
    if (m_pProgresso) {
        // The value goes back to 0 only as the bar is about to appear; a refresh during the export
        // must not wipe the progress already shown.
        if (m_bExportando && !m_pProgresso->isVisible())
            m_pProgresso->setValue(0);
        m_pProgresso->setVisible(m_bExportando);
    }
}

void CMainFrame::ActualizaIndicadores() {
    // The record counter (109) and the mode (110) of the active form.
    const COrvoChildFrame* frame = ActiveChildFrame();
    const COrvoView* view = frame ? frame->GetView() : nullptr;
    if (!view)
        return;
    const QString contador = view->GetIndicator(ID_INDICADOR_CONTADOR);
    // A null string means the view has no such indicator and leaves the pane's old text; an empty
    // string that is not null is written and blanks the pane.
    if (!contador.isNull())
        SetPaneText(4, contador);
    const QString modo = view->GetIndicator(ID_INDICADOR_MODO);
    if (!modo.isNull())
        SetPaneText(5, modo);
}

void CMainFrame::OnLimparViolacoes() {
    CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    if (!solucao)
        return;
    {
        // The wait cursor ends with this block, so the warning below appears under the normal
        // cursor.
        CWaitCursor espera;
        solucao->LimpaViolacoes();
        // The undo records name placements that may be gone.
        ClearCmdHorario();
        UpdateHorarioViews(nullptr);
    }
    ShowMessageBox(
        QStringLiteral("As aulas que foram apagadas por este comando não se encontram gravadas. Deve "
                       "gravar estas modificações através do comando <Época|Gravar...> ou do comando "
                       "<Época|Gravar como...> antes de qualquer modificação manual, com risco de se "
                       "gravar dados incorrectos se tal não acontecer."),
        QString(), MB_ICONWARNING);
}

// Closes one window per turn until none is left, and only then drops the operation mode. A run
// window, or a window that refuses to close, returns early: the windows closed so far stay closed,
// and the mode stays as it was.
void CMainFrame::OnFechaTudo() {
    for (;;) {
        COrvoChildFrame* frame = ActiveChildFrame();
        if (!frame) {
            // The area activates the next window itself when it is active; take it otherwise.
            const QList<QMdiSubWindow*> restantes =
                m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
            // In activation order the last entry is the window activated most recently. A
            // subwindow of another type gives null here and ends the loop like an empty list.
            frame = restantes.isEmpty() ? nullptr : qobject_cast<COrvoChildFrame*>(restantes.back());
            if (!frame)
                break;
        }
        COrvoView* view = frame->GetView();
        if (view && view->IsRunView()) {
            // A run window closes through its document's close, and ends the command.
            frame->close();
            return;
        }
        // The window's own question, as its close asks it; the first that does not agree ends
        // the command.
        if (!frame->PodeSair())
            return;
        // Reached only after the window has agreed to go, and before Destroi, while the view can
        // still do its closing work.
        if (view)
            view->OnCloseView();
        if (m_nChildCount > 0)
            --m_nChildCount;
        frame->Destroi();
        // A frame that the area still lists is taken out by hand, or the next turn could pick it
        // again and the loop would not move on.
        if (m_pMdiArea->subWindowList().contains(frame))
            m_pMdiArea->removeSubWindow(frame);
    }
    SetOperationMode(ModoNenhum);
}

// The refresh comes first because it recomputes m_bToolbarVisible, on which the choice below
// rests. Showing the bars goes through the current operation mode, which is set again.
void CMainFrame::OnBarraFerramentas() {
    updateActions();
    if (m_bToolbarVisible)
        HideModeToolbars();
    else
        SetOperationMode(m_nOperationMode);
}

void CMainFrame::OnModoFlutuante() {
    if (!m_pOpcoes)
        return;
    // Switches between 0, floating, and 2. Any other value also goes to 0, so a setting of 1
    // becomes 0 and then 2; it does not come back as 1.
    m_pOpcoes->ShowMDITabs = m_pOpcoes->ShowMDITabs == 0 ? 2 : 0;
    ApplyMdiTabs(m_pOpcoes->ShowMDITabs, true);
}

// An empty function puts the desktop service back.
void CMainFrame::SetUrlOpener(std::function<bool(const QUrl&)> opener) {
    Abridor() = opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QUrl CMainFrame::HelpUrl(const QString& pagina) {
    // The installed help pages in the application folder, else those of the source tree.
    QStringList pastas = {COrvo32App::PastaAplicacao() + QStringLiteral("/help")};
#ifdef ORVO_RESOURCES_DIR
    pastas << QStringLiteral(ORVO_RESOURCES_DIR "/help");
#endif
    for (const QString& pasta : pastas) {
        const QFileInfo ficheiro(QDir(pasta).filePath(pagina));
        if (ficheiro.exists())
            return QUrl::fromLocalFile(ficheiro.absoluteFilePath());
    }
    // With the page in no folder, the result still names its place in the application folder,
    // which gives OnAjuda a path to show when opening fails.
    return QUrl::fromLocalFile(QDir(pastas.front()).filePath(pagina));
}

void CMainFrame::OnAjuda(const QString& pagina) {
    const QUrl url = HelpUrl(pagina);
    // The opener's result alone decides on the warning; whether the page exists is not tested
    // here.
    if (!Abridor()(url))
        ShowMessageBox(QStringLiteral("Não foi possível abrir a página de ajuda: nenhum programa a abre.\n") +
                           QDir::toNativeSeparators(url.toLocalFile()),
                       QString(), MB_ICONWARNING);
}
