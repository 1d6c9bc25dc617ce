#pragma once

#include "assign/AtribDono.h"
#include "framework/CommandRegistry.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoDoc.h"
#include "model/BugData.h"
#include "model/TemHorario.h"
#include "reports/ReportTable.h"
#include "store/JanelasDetentoras.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CAtribDocumento;
class CCaixasModais;
class CCmdHorario;
class CHorarioDoc;
class CSeletorHorario;
class CDocTemplate;
class CLink;
class COrvo32App;
class COrvoChildFrame;
class COrvoDoc;
class COrvoListaView;
class COrvoView;
class Disciplina;
class Professor;
class MdiTabOptions;
class ProfessorHorario;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;
class SalaHorario;
class TabHora;
class Turma;
class TurmaHorario;

// The main window. It owns the term data store and the session object for the whole run and is
// where the rest of the program finds them; it builds the menus, the five mode toolbars and the
// status bar, keeps the operation mode (0 none, 1 tables, 2 assignment, 3 timetable) with its
// toolbar, tab mode and status text, keeps the undo stack of timetable edits, dispatches every
// command (the active child window's view first) with its enabling rule, and in networked work
// sends the heartbeat every 5 s.
//
// It is the windows' CFramePrincipal. The child windows and workers talk to it through four
// signals, always on queued connections (a worker never touches a widget): childClosed (a child
// window closed), openHorario (open teacher, class or room timetables), progress (status-bar
// progress) and itemExported (one timetable exported, by code and kind); the interface's Post*
// calls emit them.
class CMainFrame : public QMainWindow, public CFramePrincipal, public CAtribDono {
    Q_OBJECT
public:
    enum EBarra { BarraPrincipal, BarraSemana, BarraTabelas, BarraAtribuicao, BarraHorario, NumBarras };
    static constexpr int HeartBeatMs = 5000;

    explicit CMainFrame(COrvo32App* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Creates the session object and the data store (on the command line's database), the menus,
    // toolbars and status bar, and enters mode 0. -1 when the session or the store cannot be
    // created (the reason has been shown); the window must then not be shown.
    int OnCreate(const QString& linhaComando);

    QMainWindow* GetJanela() override { return this; }
    TabHora* GetTabHora() const override { return m_pTabHora.get(); }
    CLink* GetLink() const override { return m_pLink.get(); }
    COrvo32App* GetApp() const { return m_pApp; }
    CCommandRegistry* GetRegistry() override { return &m_Registry; }
    QMdiArea* GetMdiArea() const override { return m_pMdiArea; }
    QToolBar* GetToolbar(EBarra barra) const { return m_pBarras[barra]; }
    // The text of a status-bar pane (0 the message pane, 1 to 5 the others).
    QString GetPaneText(int pane) const override;
    void SetPaneText(int pane, const QString& text) override;
    QProgressBar* GetProgressBar() const { return m_pProgresso; }
    void PostProgress(int percent) override { emit progress(percent); }

    // Operation mode.
    void SetOperationMode(int mode) override;
    int GetOperationMode() const override { return m_nOperationMode; }
    void HideModeToolbars();
    // Tab mode 0 windows, 1 and 2 tabs; resetChildren restores windowed children.
    void ApplyMdiTabs(int tabMode, bool resetChildren);
    void OnUpdateFrameTitle() override;

    // Child windows.
    int GetChildCount() const { return m_nChildCount; }
    void SetChildCount(int count) { m_nChildCount = count; }
    // The current child window; null when none.
    COrvoChildFrame* ActiveChildFrame() const override;
    // Opens a child window as every window-opening command does: with no child window active,
    // the count is reset and the mode switched; then the window is shown, counted, and its open
    // flag (when not 0) set.
    void OpenChildWindow(COrvoChildFrame* frame, COrvoView* view, int mode, const QString& title,
                         int flag = 0) override;
    // Opens one more window on a document of a template.
    COrvoChildFrame* OpenDocumentFrame(COrvoDoc* doc, bool activate = true) override;
    // Closes every child window, each asking as its close does; false when one refused.
    bool FechaJanelas();
    // Opens a report list in a window of its own, its command's open flag set; its view.
    COrvoListaView* AbreRelatorio(int id, ReportTable tabela);
    // The data problems an operation met, in a window of their own (none without rows); `textos`:
    // the long title (the window's), the short title (the export's file name), the two headings.
    void AbreListaBugs(const std::vector<BugData>& erros, const QStringList& textos);
    bool IsFechando() const override { return m_bFechando; }
    void PostChildClosed(int mode, bool keepCount) override { emit childClosed(mode, keepCount); }

    // Flags of the enabling rules.
    void SetOpenFlag(int id, bool open) override;
    bool IsOpenFlag(int id) const override;
    void SetOptimizando(bool optimizando) override;
    bool IsOptimizando() const override { return m_bOptimizando; }
    void SetExportando(bool exportando) override;
    bool IsExportando() const override { return m_bExportando; }
    void SetAtribDocAberto(bool aberto) override { m_bAtribDocAberto = aberto; }
    void SetAtribDoc(COrvoDoc* doc) override { m_pAtribDoc = doc; }
    COrvoDoc* GetAtribDoc() const override { return m_pAtribDoc.data(); }
    bool IsAtribDocAberto() const { return m_bAtribDocAberto; }
    // The assignment document that every assignment window shares: the one the frame holds, else
    // a new one loaded for every class and teacher of the store.
    CAtribDocumento* AtribDocumento();
    // A class picker of the assignment forms was cancelled: with no child window open the
    // document is given up.
    void DesisteAtribDoc();
    // The assignment document tells its owner.
    void OnAtribuicoesCarregadas(CAtribDoc* doc) override;
    void OnAtribuicoesFechadas(CAtribDoc* doc) override;
    bool IsToolbarVisible() const { return m_bToolbarVisible; }
    // How a running batch export is stopped and waited for (the export worker sets it).
    void SetExportStopper(std::function<void()> stopper) override {
        m_fnPararExportacao = std::move(stopper);
    }
    void PostItemExported(const QString& codigo, int kind) override { emit itemExported(codigo, kind); }

    // Commands.
    // Runs a command: the active child window's view first, else the frame's handler when its
    // rule holds (a rule with L asks the server again).
    void OnCommand(int id) override;
    // Whether the command's enabling rule holds now, wired or not.
    bool IsRuleOk(int id) override;
    // Applies every command's rule to its actions, the check marks and the export panes.
    void updateActions() override;
    // The popups of a menu resource (128 or 306 the main menu; 130, 131, 132, 288 the child
    // windows'), in menu-bar order.
    QList<QMenu*> Menus(int menuId) const;
    // The popup of the menu bar shown now with that title; null when none.
    QMenu* Popup(const QString& title) const;
    // The menu resource on the menu bar now.
    int GetMenuBarId() const { return m_nMenuBar; }
    // Puts "&Editar...\tF7" at position 1 of the first popup of a child menu when it is missing.
    void InsereEditar(int menuId) override;
    void InsereItemMenu(int menuId, int posicao, int id) override;

    // Undo stack of timetable edits; the frame owns the records.
    void AddCmdHorario(std::unique_ptr<CCmdHorario> cmd) override;
    void AddCmdHorario(CCmdHorario* cmd) override;
    void UndoCmdHorario() override;
    void PopCmdHorario() override;
    void ClearCmdHorario() override;
    const std::vector<std::unique_ptr<CCmdHorario>>& GetCmdHorario() const override { return m_Undo; }

    // Timetable windows (templates 1 to 3); nothing opens while the templates have no makers.
    COrvoDoc* ShowHorarioTurma(TurmaHorario* turma, bool activate) override;
    // The document of the class's window for the lesson operations, opened when needed, never
    // activated.
    CDocumentoHorario* ShowHorarioTurma(TurmaHorario* turma) override;
    void ShowHorarioDocente(const QList<ProfessorHorario*>& docentes, bool modified) override;
    void OpenHorarioDocente(ProfessorHorario* docente) override;
    void OpenHorarioSala(SalaHorario* sala) override;
    void OpenHorarioTurma(TurmaHorario* turma) override;
    void PostOpenHorario(int kind, const QList<TemHorario*>& horarios) override {
        emit openHorario(kind, horarios);
    }
    // Refreshes the week grids of every timetable document but the sender (none: all).
    void UpdateHorarioViews(CDocumentoHorario* sender) override;
    // The session's users holding the class in the term.
    bool GetClassUsersList(QList<unsigned>* ids, const QString& turma, int numEpoca) override;
    CDocTemplate* GetTemplate(int posicao) const override;
    // Opens the timetable of template 1 to 4 (a further window when its document is open); the
    // document, or null.
    CHorarioDoc* AbreHorario(int posicao, TemHorario* horario, const QString& titulo, bool activate = true);
    // The pickers of the timetable-opening commands: the dialogs unless replaced (tests); null
    // leaves the commands doing nothing. Not owned.
    void SetSeletorHorario(CSeletorHorario* seletor);
    // The copy dialogs of the four preference-copy commands (command, list to fill: the source
    // then the targets; true on OK); until set the commands stay unwired.
    using DlgCopiaPreferencias = std::function<bool(int comando, QList<TemHorario*>& lista)>;
    void SetDlgCopiaPreferencias(DlgCopiaPreferencias dlg);
    // The teachers "&Docente..." leaves out: those without a timetable, and those teaching a class
    // another user has locked.
    QList<int> DocentesExcluidos();

    // Heartbeat.
    void StartHeartBeatTimer();
    void StopTimer();
    bool IsHeartBeatRunning() const { return m_HeartBeat.isActive(); }
    // Tests shorten the beat; the program keeps HeartBeatMs.
    void SetHeartBeatInterval(int ms) { m_nHeartBeatMs = ms; }

    // Where the help pages are opened (the desktop's browser unless replaced).
    static void SetUrlOpener(std::function<bool(const QUrl&)> opener);
    static QUrl HelpUrl(const QString& pagina);

signals:
    void childClosed(int mode, bool keepCount);
    void openHorario(int kind, const QList<TemHorario*>& horarios);
    void progress(int percent);
    void itemExported(const QString& codigo, int kind);

public slots:
    void OnChildClosed(int mode, bool keepCount);
    void OnOpenHorario(int kind, const QList<TemHorario*>& horarios) override;
    void OnProgress(int percent);
    void OnItemExported(const QString& codigo, int kind);
    void OnTimer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Building.
    void CriaMenus();
    void CriaToolbars();
    void CriaStatusBar();
    void LigaComandos();
    void MudaMenuBar(int menuId);
    void OnActiveChildChanged();
    void PreenchePopup(QMenu* popup);
    void PreencheEpoca(QMenu* popup);
    void PreencheFerramentas(QMenu* popup);
    void PreencheImprimir(QMenu* popup);
    void PreencheExportar(QMenu* popup);
    void PreencheOtimizacao(QMenu* popup);
    void PreencheAjuda(QMenu* popup);
    QMenu* NovoPopup(int menuId, const QString& title);
    // After a menu closed: the focus back in the active child window when it went elsewhere (Esc
    // leaves it on the menu bar), so that the window's keys work again.
    void DevolveFocoJanela();
    QMenu* Submenu(const QString& key, const QString& title,
                   const std::vector<std::pair<int, QString>>& itens);
    bool TemSemanas() const;

    // Rules and commands.
    bool IsRuleOk(int id, std::optional<bool>& podeBloquear);
    void WaitForExport();
    void ActuaFalhaHeartBeat();

    // Timetable windows.
    void LigaHorarios();
    // Every timetable document does its closing work now (the frame is going away).
    void FechaHorarios();
    // The check marks of the timetable windows' commands.
    void ActualizaHorarios();
    void ActualizaIndicadores();
    COrvoChildFrame* AbreJanelaHorario(CHorarioDoc* doc, bool activate);
    void OnHorarioTurma();
    void OnHorarioDocente();
    void OnHorarioSala();
    void OnHorarioDisciplinaTurma();
    void OnCopiaPreferencias(int comando);

    // Assignment commands.
    void OnDefinirAtribuicoes();
    // The group (32951), spacing (32957) and class-director (33005) forms.
    void OnFormAtrib(int id);
    // The subjects (32807) and teachers (32806) of a class, after the class picker.
    void OnFormTurmaAtrib(int id);
    CAtribDocumento* CriaAtribDoc(const std::vector<Turma*>& turmas,
                                  const std::vector<Professor*>& professores);
    // The first popup of the assignment menu as the editor shows it.
    void PreencheMenuEditor();

    // Term commands.
    void OnEpocaAbrir();
    void OnEpocaGravar();
    void OnEpocaConsolidar();
    void OnEpocaGravarComo();
    void OnEpocaCopiar();
    void OnEpocaConfigurar();
    void OnUtilizadores();
    // Closes every child window without their questions (they have been asked; the timetables'
    // unsaved edits stay in the solution) and empties the undo records.
    void FechaJanelasSemPerguntar();
    // Overview maps and the print and export selection windows.
    void LigaComandosMapas();
    void AbreMapa(int posicao, Disciplina* disciplina);
    void OnHorarioDisciplina();
    void AbreEscolha(int tipo, bool exporta);
    void AbreSemanas(int tipo, bool exporta);
    // Report lists, the statistics sheet and the merge of another term.
    void LigaComandosRelatorios();
    void OnSalasVazias();
    void OnDocentesCargos();
    void OnDocentesAtribuidos();
    void OnEpocaEstatisticas();
    void OnEpocaJuntar();
    // The table forms of "&Tabela" > "&Abrir".
    void LigaComandosTabelas();
    void AbreTabela(int id);
    // Window and help commands.
    void OnFechaTudo();
    void OnLimparViolacoes();
    void OnBarraFerramentas();
    void OnModoFlutuante();
    void OnAjuda(const QString& pagina);

    COrvo32App* m_pApp;
    MdiTabOptions* m_pOpcoes;
    CCommandRegistry m_Registry;

    std::vector<std::unique_ptr<CCmdHorario>> m_Undo;
    // The undo list holds what its records name: nothing frees it under a Ctrl+Z.
    std::unique_ptr<CJanelasDetentoras::Registo> m_pRegistoAnular;
    // The active window's document tells when its changed mark moves (its save command follows).
    QMetaObject::Connection m_LigacaoModificado;
    std::set<int> m_OpenFlags;
    bool m_bOptimizando = false;
    bool m_bExportando = false;
    // A mark of the export under way could not be written (said once).
    bool m_bFalhouMarcaExportacao = false;
    bool m_bAtribDocAberto = false;
    QPointer<COrvoDoc> m_pAtribDoc;

    QToolBar* m_pBarras[NumBarras] = {};
    QMdiArea* m_pMdiArea = nullptr;
    QLabel* m_pPanes[6] = {};
    QProgressBar* m_pProgresso = nullptr;
    std::map<int, QList<QMenu*>> m_Menus;
    std::map<QString, QMenu*> m_Submenus;
    std::map<QString, QAction*> m_Aliases;
    int m_nMenuBar = 0;

    std::unique_ptr<CLink> m_pLink;
    std::unique_ptr<TabHora> m_pTabHora;
    int m_nChildCount = 0;
    int m_nOperationMode = ModoNenhum;
    bool m_bToolbarVisible = true;
    bool m_bFechando = false;

    QTimer m_HeartBeat;
    std::unique_ptr<CCaixasModais> m_pCaixas;
    int m_nHeartBeatMs = HeartBeatMs;
    bool m_bNoHeartBeat = false;
    bool m_bFalhaPendente = false;
    QString m_sFalhaHeartBeat;

    std::function<void()> m_fnPararExportacao;
    CSeletorHorario* m_pSeletor = nullptr;
    std::unique_ptr<CSeletorHorario> m_SeletorDialogos;
    DlgCopiaPreferencias m_fnCopiaPreferencias;
};
