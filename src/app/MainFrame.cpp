/*
 * Runs the main window: it opens the session and the store, builds the MDI area, toolbars and
 * status bar, and changes them with the operation mode. The first child window opened sets the
 * mode, and the handler of closed windows sets the next one when the last goes. Signals arrive
 * queued, and most are put off while a database statement is waiting. The window also owns the
 * undo stack and the session's heartbeat, whose failure ends in a warning and a request to close.
 * The destructor takes all this down in a fixed order, because records, documents and views refer
 * to the store.
 */
#include "app/MainFrame.h"

#include "app/CaixasModais.h"
#include "app/Orvo32App.h"
#include "app/SeletorHorario.h"
#include "framework/CommandTable.h"
#include "framework/DocTemplate.h"
#include "framework/MdiTabOptions.h"
#include "framework/OrvoChildFrame.h"
#include "framework/OrvoDoc.h"
#include "framework/OrvoIcons.h"
#include "framework/OrvoView.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TemHorario.h"
#include "model/TurmaHorario.h"
#include "model/print/SharedBitmaps.h"
#include "model/solucao/SolucaoHorario.h"
#include "panes/ExportaHorarios.h"
#include "platform/AposEspera.h"
#include "platform/MessageHandler.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"
#include "platform/UserException.h"
#include "session/Link.h"
#include "store/ComandosOptimizacao.h"
#include "store/DocumentoHorario.h"
#include "store/TabHora.h"
#include "store/cmd/CmdHorario.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

// The buttons of each mode toolbar; 0 is a separator.
const std::vector<int>& BotoesDe(CMainFrame::EBarra barra) {
    // The numbers are command ids, looked up in the command registry when the toolbars are built,
    // so each must be known there.
    static const std::vector<int> principal = {32834, 32818, 0,     32940, 0,     32799, 32800, 32801,
                                               32802, 33026, 32803, 32804, 33105, 32805, 0,     33006,
                                               32951, 32957, 0,     32808, 32809, 32810, 32921};
    // The week bar is the main bar without 32818. That id has to stay in the list above: erasing
    // at end() is undefined.
    static const std::vector<int> semana = [] {
        std::vector<int> b = principal;
        b.erase(std::find(b.begin(), b.end(), 32818));
        return b;
    }();
    static const std::vector<int> tabelas = {32799, 32800, 32801, 32802, 33026, 32803, 32804,
                                             33105, 32805, 0,     32847, 32846, 32845, 32848,
                                             0,     32789, 0,     32838, 32790, 32791};
    static const std::vector<int> atribuicao = {33006, 0, 32951, 32957, 33005, 0,     32847, 32846, 32845,
                                                32848, 0, 33018, 32789, 0,     32838, 32790, 32791};
    static const std::vector<int> horario = {32808, 32809, 32810, 32921, 0,     32794, 33037, 0, 32811,
                                             0,     32790, 32791, 0,     32914, 32915, 32916, 0, 32922};
    switch (barra) {
    case CMainFrame::BarraPrincipal:
        return principal;
    case CMainFrame::BarraSemana:
        return semana;
    case CMainFrame::BarraTabelas:
        return tabelas;
    case CMainFrame::BarraAtribuicao:
        return atribuicao;
    default:
        return horario;
    }
}

} // namespace

// Both app and its tab options may be null; the code that uses them falls back to defaults.
CMainFrame::CMainFrame(COrvo32App* app, QWidget* parent)
    : QMainWindow(parent), m_pApp(app), m_pOpcoes(app ? app->GetMdiTabOptions() : nullptr) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(COrvoIcons::Aplicacao());
    // The marks the timetable cells draw.
    LoadSharedBitmaps();
    m_HeartBeat.setObjectName(QStringLiteral("HeartBeat"));
    connect(&m_HeartBeat, &QTimer::timeout, this, &CMainFrame::OnTimer);
    // What arrives queued may arrive while a statement waits for another program's lock: it runs
    // once the wait is over (the progress bar only moves).
    connect(
        this, &CMainFrame::childClosed, this,
        [this](int mode, bool keepCount) {
            CAposEspera::Executa(this, [this, mode, keepCount] { OnChildClosed(mode, keepCount); });
        },
        Qt::QueuedConnection);
    connect(
        this, &CMainFrame::openHorario, this,
        [this](int kind, const QList<TemHorario*>& horarios) {
            // The list is copied into the call, but only as pointers: the timetables must still
            // exist when the handler runs.
            CAposEspera::Executa(this, [this, kind, horarios] { OnOpenHorario(kind, horarios); });
        },
        Qt::QueuedConnection);
    connect(this, &CMainFrame::progress, this, &CMainFrame::OnProgress, Qt::QueuedConnection);
    connect(
        this, &CMainFrame::itemExported, this,
        [this](const QString& codigo, int kind) {
            CAposEspera::Executa(this, [this, codigo, kind] { OnItemExported(codigo, kind); });
        },
        Qt::QueuedConnection);
    connect(&m_Registry, &CCommandRegistry::triggered, this, &CMainFrame::OnCommand);
}

CMainFrame::~CMainFrame() {
    // The timer stops first and the export is waited for next, so neither works on the session or
    // the store while they are being taken down.
    m_HeartBeat.stop();
    WaitForExport();
    CExportaHorarios::InstallExportacao(nullptr);
    // The records may refer to the store: they go first.
    m_pRegistoAnular.reset();
    ClearCmdHorario();
    // The timetable documents release their marks while the session and the store still exist.
    FechaHorarios();
    FreeSharedBitmaps();
    // The windows' documents and views refer to the store too.
    if (m_pMdiArea) {
        m_bFechando = true;
        // Deleted directly and not closed, so no window can ask a question or refuse here.
        // subWindowList returns a copy, which the deletions do not disturb.
        for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
            delete w;
    }
    // The assignment document hands its timetables back while the store exists.
    if (COrvoDoc* doc = m_pAtribDoc.data())
        delete doc;
    // The store is detached from the window before it is destroyed, so that it does not call back
    // into a window that is half gone.
    if (m_pTabHora)
        m_pTabHora->SetFrame(nullptr);
    m_pTabHora.reset();
    // Networked, the session says goodbye to the server.
    m_pLink.reset();
    CTrcLogger::Flush();
}

// Returns 0 when the window is ready and -1 when the session or the store could not be opened.
// After -1 the MDI area, the bars and perhaps the store do not exist, which is why the destructor
// and several methods test for them.
int CMainFrame::OnCreate(const QString& linhaComando) {
    const QString pastaDados = m_pApp ? m_pApp->GetPastaDados() : COrvo32App::PastaDados();
    const QString pastaAplicacao = m_pApp ? m_pApp->GetPastaAplicacao() : COrvo32App::PastaAplicacao();
    try {
        // The session comes before the store, which needs IsNET() to be constructed.
        m_pLink = std::make_unique<CLink>(pastaAplicacao, COrvoSettings::MajorVersion, pastaDados);
    } catch (const CNetLinkException& e) {
        ShowMessageBox(e.GetError(), QString(), MB_ICONSTOP);
        return -1;
    }
    // A CUserException ends the start without a message from here; a database error is shown
    // first. Both give -1.
    try {
        m_pTabHora = std::make_unique<TabHora>(linhaComando, pastaDados, m_pLink->IsNET());
    } catch (const CUserException&) {
        return -1;
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage());
        return -1;
    }
    // The lesson operations reach the undo stack, the timetable windows and the session here.
    m_pTabHora->SetFrame(this);
    // Registers a test that tells the store whether some undo record names a given timetable. The
    // test reads m_Undo through this window, so the destructor removes the registration before it
    // clears the stack.
    m_pRegistoAnular = std::make_unique<CJanelasDetentoras::Registo>(
        m_pTabHora->GetJanelasDetentoras(), CJanelasDetentoras::Horario, [this](const TemHorario* horario) {
            return std::any_of(
                m_Undo.begin(), m_Undo.end(),
                [horario](const std::unique_ptr<CCmdHorario>& r) { return r->Nomeia(horario); });
        });
    if (m_pLink->IsNET())
        StartHeartBeatTimer();

    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName(QStringLiteral("MdiArea"));
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnActiveChildChanged);

    // The batch export of timetables reports to this window; its commands follow it.
    CExportaHorarios::InstallExportacao(this);
    // From here the order matters: SetOperationMode shows one of the toolbars and writes two
    // status panes, so both must have been created, or its texts would be dropped silently.
    LigaComandos();
    LigaHorarios();
    CriaMenus();
    CriaToolbars();
    CriaStatusBar();
    OnUpdateFrameTitle();
    SetOperationMode(ModoNenhum);
    CTrcLogger::Log(1, "CMainFrame::OnCreate()");
    return 0;
}

void CMainFrame::CriaToolbars() {
    const char* nomes[NumBarras] = {"BarraPrincipal", "BarraSemana", "BarraTabelas", "BarraAtribuicao",
                                    "BarraHorario"};
    const QString titulos[NumBarras] = {QStringLiteral("ORVO"), QStringLiteral("ORVO"),
                                        QStringLiteral("Tabela"), QStringLiteral("Atribuição"),
                                        QStringLiteral("Horário")};
    // All the bars are created once and kept; changing mode only hides and shows them. The names
    // and titles are indexed by EBarra and must follow its order.
    for (int b = 0; b < NumBarras; ++b) {
        auto* barra = new QToolBar(titulos[b], this);
        barra->setObjectName(QString::fromLatin1(nomes[b]));
        barra->setIconSize(QSize(20, 20));
        barra->setAllowedAreas(Qt::AllToolBarAreas);
        for (int id : BotoesDe(static_cast<EBarra>(b))) {
            if (id == 0)
                barra->addSeparator();
            else
                barra->addAction(m_Registry.Action(id));
        }
        addToolBar(Qt::TopToolBarArea, barra);
        m_pBarras[b] = barra;
    }
}

void CMainFrame::CriaStatusBar() {
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar"));
    // Pane 0 is the bar's own message area; panes 1 to 5 sit on its right.
    const int larguras[6] = {0, 100, 250, 400, 250, 80};
    // Pane 2 is the progress bar and gets no entry in m_pPanes, so the methods that read and write
    // pane texts have to treat it apart.
    for (int p = 1; p < 6; ++p) {
        if (p == 2) {
            m_pProgresso = new QProgressBar(barra);
            m_pProgresso->setObjectName(QStringLiteral("Pane2"));
            m_pProgresso->setRange(0, 100);
            // The bar alone, without a percentage.
            m_pProgresso->setTextVisible(false);
            m_pProgresso->setValue(0);
            m_pProgresso->setFixedWidth(larguras[p]);
            m_pProgresso->setVisible(false);
            barra->addPermanentWidget(m_pProgresso);
            continue;
        }
        auto* label = new QLabel(p == 1 ? QStringLiteral(" ") : QString(), barra);
        label->setObjectName(QStringLiteral("Pane%1").arg(p));
        label->setFixedWidth(larguras[p]);
        if (p != 3)
            label->setFrameShape(QFrame::NoFrame);
        else
            label->setFrameShape(QFrame::StyledPanel);
        barra->addPermanentWidget(label);
        m_pPanes[p] = label;
    }
}

// For pane 2 the text is the bar's value, so 40 percent gives "40". A number outside 0 to 5, or a
// pane not yet created, gives an empty string.
QString CMainFrame::GetPaneText(int pane) const {
    if (pane == 0)
        return statusBar()->currentMessage();
    if (pane == 2)
        return m_pProgresso ? QString::number(m_pProgresso->value()) : QString();
    return pane > 0 && pane < 6 && m_pPanes[pane] ? m_pPanes[pane]->text() : QString();
}

// Pane 2 has no label, so a text sent to it is ignored; its bar moves through OnProgress.
void CMainFrame::SetPaneText(int pane, const QString& text) {
    if (pane == 0)
        statusBar()->showMessage(text);
    else if (pane > 0 && pane < 6 && m_pPanes[pane])
        m_pPanes[pane]->setText(text);
}

void CMainFrame::HideModeToolbars() {
    for (QToolBar* barra : m_pBarras)
        if (barra)
            barra->hide();
}

// Every bar is hidden before the one of the new mode is shown, so two modes never have their bars
// up together. A mode that is not one of the three named cases gets the main or week bar.
void CMainFrame::SetOperationMode(int mode) {
    HideModeToolbars();
    m_nOperationMode = mode;
    // Once the assignment document is not open its pointer is forgotten, and the destructor has
    // nothing to delete through it.
    if (!m_bAtribDocAberto)
        m_pAtribDoc = nullptr;
    // Without options the value is 2, but ApplyMdiTabs only tells zero from non-zero: 1 and 2 give
    // the same tabs here.
    const int tabs = m_pOpcoes ? m_pOpcoes->ShowMDITabs : 2;
    QToolBar* barra = nullptr;
    QString leitura;
    switch (mode) {
    case ModoTabela:
        ApplyMdiTabs(0, false);
        barra = m_pBarras[BarraTabelas];
        leitura = QStringLiteral("Leitura");
        break;
    case ModoAtribuicao:
        ApplyMdiTabs(tabs, false);
        barra = m_pBarras[BarraAtribuicao];
        leitura = QStringLiteral("Leitura");
        break;
    // This mode leaves leitura empty, so a "Leitura" left in pane 5 by the mode before is cleared
    // below.
    case ModoHorario:
        ApplyMdiTabs(tabs, false);
        barra = m_pBarras[BarraHorario];
        break;
    default: {
        ApplyMdiTabs(0, false);
        const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
        // With no term loaded the main bar is used.
        barra = m_pBarras[epoca && epoca->IsSemana() ? BarraSemana : BarraPrincipal];
        break;
    }
    }
    if (barra) {
        barra->show();
        barra->raise();
    }
    SetPaneText(4, QString());
    SetPaneText(5, leitura);
    // The session is told the mode as well, and the commands are refreshed last, when the new mode
    // and bar are already in place.
    if (m_pLink)
        m_pLink->SetOperationMode(mode);
    updateActions();
}

void CMainFrame::ApplyMdiTabs(int tabMode, bool resetChildren) {
    if (!m_pMdiArea)
        return;
    if (tabMode == 0) {
        // Only a change from tabs to free windows cascades them; when they are free already,
        // setting the mode again leaves their positions alone. The current window is noted first
        // because the change of view and the cascade may activate another.
        if (m_pMdiArea->viewMode() == QMdiArea::TabbedView) {
            QMdiSubWindow* activa = m_pMdiArea->currentSubWindow();
            m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
            m_pMdiArea->cascadeSubWindows();
            if (activa)
                m_pMdiArea->setActiveSubWindow(activa);
        }
    } else {
        // Without options the tabs are on top, movable and closable.
        const bool emCima = !m_pOpcoes || m_pOpcoes->TabsOnTop != 0;
        m_pMdiArea->setViewMode(QMdiArea::TabbedView);
        m_pMdiArea->setTabPosition(emCima ? QTabWidget::North : QTabWidget::South);
        m_pMdiArea->setTabsMovable(!m_pOpcoes || m_pOpcoes->DragMDITabs != 0);
        m_pMdiArea->setTabsClosable(!m_pOpcoes || m_pOpcoes->ActiveTabCloseButton != 0);
        m_pMdiArea->setDocumentMode(true);
    }
    // Maximized windows are restored only on request and only without tabs; SetOperationMode
    // passes false, so a change of mode does not do it.
    if (resetChildren && tabMode == 0) {
        for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
            if (w->isMaximized())
                w->showNormal();
    }
}

// A week shows its parent term's code in the brackets and its own first day after them; any other
// term shows its own code. If the parent is not found the brackets stay empty.
void CMainFrame::OnUpdateFrameTitle() {
    QString epocaTexto;
    QString semana;
    if (const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr) {
        if (epoca->IsSemana()) {
            if (const TEpoca* pai = m_pTabHora->GetEpoca(epoca->GetIDPai()))
                epocaTexto = pai->GetSigla();
            semana = QStringLiteral(" Semana de: ") +
                     epoca->GetData_Inicio().Format(QStringLiteral("%d / %m / %Y"));
        } else {
            epocaTexto = epoca->GetSigla();
        }
    }
    const QString pasta = m_pTabHora ? m_pTabHora->GetPastaBD() : QString();
    // A file this program cannot write (another ORVO holds it, or the user may not) says so
    // for as long as it is open.
    const CADODatabase* base = m_pTabHora ? m_pTabHora->GetDatabase() : nullptr;
    const QString soLeitura = base && !base->IsWritable() ? QStringLiteral(" - só para leitura") : QString();
    // Both values go into one arg call, so a folder name containing "%2" is not taken for the
    // place of the term. The week and read-only texts are appended afterwards and are not scanned
    // for markers at all.
    setWindowTitle(QStringLiteral("ORVO - %1 [%2]").arg(pasta, epocaTexto) + semana + soLeitura);
}

COrvoChildFrame* CMainFrame::ActiveChildFrame() const {
    // Null when there is no area, no current window, or a current window of another class.
    return m_pMdiArea ? qobject_cast<COrvoChildFrame*>(m_pMdiArea->currentSubWindow()) : nullptr;
}

void CMainFrame::OpenChildWindow(COrvoChildFrame* frame, COrvoView* view, int mode, const QString& title,
                                 int flag) {
    // Only the first window decides the mode; one opened beside others joins the current mode and
    // its own mode argument is ignored. The mode is set before the window is added, so it enters
    // an area already switched to tabs or free windows.
    if (!ActiveChildFrame()) {
        m_nChildCount = 0;
        SetOperationMode(mode);
    }
    if (view)
        frame->SetView(view);
    frame->setWindowTitle(title);
    m_pMdiArea->addSubWindow(frame);
    frame->show();
    m_pMdiArea->setActiveSubWindow(frame);
    ++m_nChildCount;
    // A flag of 0 means that no command is to be marked as open.
    if (flag)
        SetOpenFlag(flag, true);
    OnActiveChildChanged();
}

COrvoChildFrame* CMainFrame::OpenDocumentFrame(COrvoDoc* doc, bool activate) {
    COrvoChildFrame* frame = COrvoChildFrame::AbreDocumento(this, m_pMdiArea, doc, activate);
    if (frame)
        OnActiveChildChanged();
    return frame;
}

// Closes the windows one by one and stops at the first refusal, so those before it are already
// gone. closeEvent, in contrast, asks all of them before closing any.
bool CMainFrame::FechaJanelas() {
    if (!m_pMdiArea)
        return true;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
        if (!w->close())
            return false;
    return true;
}

CDocTemplate* CMainFrame::GetTemplate(int posicao) const {
    return m_pApp ? m_pApp->GetTemplate(posicao) : nullptr;
}

void CMainFrame::SetOpenFlag(int id, bool open) {
    // Setting and reading go through the same mapping, so command ids that share a flag are open
    // or closed together.
    const int flag = CCommandTable::FlagAberta(id);
    if (open)
        m_OpenFlags.insert(flag);
    else
        m_OpenFlags.erase(flag);
    updateActions();
}

bool CMainFrame::IsOpenFlag(int id) const {
    return m_OpenFlags.count(CCommandTable::FlagAberta(id)) > 0;
}

void CMainFrame::SetOptimizando(bool optimizando) {
    m_bOptimizando = optimizando;
    updateActions();
}

// The memory of a failed mark is cleared only on the change from not exporting to exporting; a
// repeated call with true during an export keeps it, and no second error box appears.
void CMainFrame::SetExportando(bool exportando) {
    // A new export writes its marks again.
    if (exportando && !m_bExportando)
        m_bFalhouMarcaExportacao = false;
    m_bExportando = exportando;
    updateActions();
}

// Private messages.

void CMainFrame::OnChildClosed(int mode, bool keepCount) {
    // The count is tested before it is lowered: at 1 the last window is going, so the mode changes
    // and the count drops to 0; at 3 it drops to 2 and the mode stays. With keepCount the mode
    // changes whatever the count, which is left alone.
    if (m_nChildCount <= 1 || keepCount)
        SetOperationMode(mode);
    if (!keepCount && m_nChildCount > 0)
        --m_nChildCount;
}

// The casts are unchecked: kind alone says what the pointers are, so the sender must pair each
// kind with timetables of that class.
void CMainFrame::OnOpenHorario(int kind, const QList<TemHorario*>& horarios) {
    switch (kind) {
    case AbreDocentes: {
        QList<ProfessorHorario*> docentes;
        for (TemHorario* h : horarios)
            docentes << static_cast<ProfessorHorario*>(h);
        ShowHorarioDocente(docentes, false);
        break;
    }
    case AbreTurma: {
        auto* turma = horarios.isEmpty() ? nullptr : static_cast<TurmaHorario*>(horarios.front());
        if (!turma)
            break;
        const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
        QList<unsigned> utilizadores;
        // The timetable is held back only when the query succeeds and names someone. Without a
        // session or a term nothing is asked and it opens.
        if (m_pLink && epoca &&
            m_pLink->GetClassUsersList(&utilizadores, turma->GetNome(), epoca->GetNumEpoca()) &&
            !utilizadores.isEmpty()) {
            ShowMessageBox(
                QStringLiteral(
                    "Outro utilizador impede que se possa selecionar o(s) horário(s) pretendido(s)!"),
                QString(), MB_ICONWARNING);
            break;
        }
        ShowHorarioTurma(turma, true);
        break;
    }
    case AbreSala:
        if (!horarios.isEmpty())
            OpenHorarioSala(static_cast<SalaHorario*>(horarios.front()));
        break;
    default:
        break;
    }
}

void CMainFrame::OnProgress(int percent) {
    // The bar never moves back.
    if (m_pProgresso && m_pProgresso->value() < percent)
        m_pProgresso->setValue(percent);
}

void CMainFrame::OnItemExported(const QString& codigo, int kind) {
    // An export whose mark could not be written has said why once; its other marks stay set, in
    // memory as in the database.
    if (m_bFalhouMarcaExportacao)
        return;
    // The assignment editor may have taken the timetable out of the solution since the export began.
    TemHorario* horario = m_pTabHora ? m_pTabHora->GetHorarioEmUso(codigo, kind) : nullptr;
    if (!horario)
        return;
    // MarcaSaida returns a text only on failure. The flag is set before the box opens, because the
    // box runs an event loop in which further exported items may arrive, and these must not open
    // boxes of their own.
    if (const std::optional<QString> erro = horario->MarcaSaida()) {
        m_bFalhouMarcaExportacao = true;
        ShowErrorBox(*erro, QString(), QString());
    }
}

// Undo.

void CMainFrame::AddCmdHorario(std::unique_ptr<CCmdHorario> cmd) {
    if (cmd)
        m_Undo.push_back(std::move(cmd));
    updateActions();
}

void CMainFrame::AddCmdHorario(CCmdHorario* cmd) {
    // The raw pointer is owned by the stack from here on, and the caller must not delete it.
    AddCmdHorario(std::unique_ptr<CCmdHorario>(cmd));
}

void CMainFrame::UndoCmdHorario() {
    // When the optimization check does not let the command through, the record stays on the stack
    // and can be undone later.
    if (m_Undo.empty() || !ComandosOptimizacao::Passa(m_pTabHora.get(), ComandosOptimizacao::AnulaHorario))
        return;
    // The record is removed only after its Undo has returned, since it must be alive while it
    // works. The last operation added is the first undone.
    m_Undo.back()->Undo();
    PopCmdHorario();
}

void CMainFrame::PopCmdHorario() {
    if (!m_Undo.empty())
        m_Undo.pop_back();
    updateActions();
}

void CMainFrame::ClearCmdHorario() {
    m_Undo.clear();
    // The destructor also comes here after a failed OnCreate, when there is no MDI area; the
    // commands are not refreshed then.
    if (m_pMdiArea)
        updateActions();
}

bool CMainFrame::GetClassUsersList(QList<unsigned>* ids, const QString& turma, int numEpoca) {
    // Without a session the answer is true and ids is left as it was, so the caller has to look at
    // the list as well as the result.
    return !m_pLink || m_pLink->GetClassUsersList(ids, turma, numEpoca);
}

// Heartbeat.

void CMainFrame::StartHeartBeatTimer() {
    // A failure waits for the box the user is answering: the boxes are watched from the first beat.
    if (!m_pCaixas)
        m_pCaixas = std::make_unique<CCaixasModais>();
    // Starting again while it runs begins a full new interval, so there is never more than one
    // beat pending.
    m_HeartBeat.stop();
    m_HeartBeat.start(m_nHeartBeatMs);
}

void CMainFrame::StopTimer() {
    m_HeartBeat.stop();
}

void CMainFrame::OnTimer() {
    // The warning of a failure runs a modal loop in which the timer could fire again.
    if (m_bNoHeartBeat || !m_pLink)
        return;
    m_bNoHeartBeat = true;
    try {
        m_pLink->HeartBeat();
        m_bNoHeartBeat = false;
    } catch (const CNetLinkException& e) {
        m_bNoHeartBeat = false;
        // One failure ends the beats; there is no retry. The message is stored because the warning
        // may have to wait long after the exception is gone.
        StopTimer();
        m_sFalhaHeartBeat = e.GetError();
        m_bFalhaPendente = true;
        ActuaFalhaHeartBeat();
    }
}

// May be called several times for one failure, by the timer, after a wait or from its own retry;
// the pending flag lets only one call reach the warning.
void CMainFrame::ActuaFalhaHeartBeat() {
    if (!m_bFalhaPendente)
        return;
    // Inside a statement's wait for another program's lock: once it is over.
    if (CAposEspera::EmEspera()) {
        CAposEspera::Executa(this, [this] { ActuaFalhaHeartBeat(); });
        return;
    }
    // A box or dialog is waiting for the user, or was just answered and its exec() has not
    // returned: the failure is acted on once it has, so that its warning never opens inside the
    // loop of the box being closed, before the code that asked that box has gone on.
    if (QApplication::activeModalWidget() || (m_pCaixas && m_pCaixas->Ocupado())) {
        // Asks again every 100 ms until no box is in progress, without blocking the event loop the
        // user's box depends on.
        QTimer::singleShot(100, this, &CMainFrame::ActuaFalhaHeartBeat);
        return;
    }
    // Cleared before the box opens, since another call may arrive in the box's own loop and would
    // show the warning twice.
    m_bFalhaPendente = false;
    ShowMessageBox(m_sFalhaHeartBeat, QString(), MB_ICONWARNING);
    // Queued, so this method returns before the window closes. The request passes through
    // closeEvent, where a child window can still refuse it.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Closing.

void CMainFrame::WaitForExport() {
    // Does nothing when no stop function has been set, so it can be called at any time, and is:
    // both closeEvent and the destructor use it.
    if (m_fnPararExportacao)
        m_fnPararExportacao();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    WaitForExport();
    // Every window is asked first, each through its own question (a form writes the record being
    // edited, a changed timetable, meeting plan or run asks); the first that does not agree keeps
    // the program running, that window shown, and none has closed.
    if (!COrvoChildFrame::PodemSairTodas(m_pMdiArea, COrvoChildFrame::SaiTodas)) {
        event->ignore();
        return;
    }
    // Set only once every window has agreed, so a refused close leaves the flag as it was.
    m_bFechando = true;
    if (m_pMdiArea)
        for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
            w->close();
    // Stopped only when the close goes ahead; after a refusal, a running heartbeat continues and
    // the session stays alive.
    StopTimer();
    event->accept();
}
