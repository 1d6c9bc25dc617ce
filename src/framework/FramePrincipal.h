#pragma once

#include "store/FrameHorario.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CCmdHorario;
class CCommandRegistry;
class CDocTemplate;
class CLink;
class COrvoChildFrame;
class COrvoDoc;
class COrvoView;
class ProfessorHorario;
class QMainWindow;
class QMdiArea;
class SalaHorario;
class TabHora;
class TemHorario;
class TurmaHorario;

// What the windows ask of the main window: the store and the session, the child windows and the
// operation mode, the commands and their enabling pass, the status bar, the flags of the enabling
// rules, the undo records of timetable edits and the timetable windows. The application's main
// window implements it; a window holds it from its child frame (COrvoChildFrame::GetMainFrame)
// and never reaches the main window's own class. Tests of windows give a fake.
//
// The Post* calls may come from any thread: they reach the main window queued.
class CFramePrincipal : public CFrameHorario {
public:
    enum EModo { ModoNenhum = 0, ModoTabela = 1, ModoAtribuicao = 2, ModoHorario = 3 };
    // Kinds of PostOpenHorario and OnOpenHorario.
    enum { AbreDocentes = 1, AbreTurma = 2, AbreSala = 4 };

    ~CFramePrincipal() override = default;

    // The main window itself: the parent of dialogs, and what a document watches to know that
    // the main window has gone.
    virtual QMainWindow* GetJanela() = 0;
    virtual TabHora* GetTabHora() const = 0;
    virtual CLink* GetLink() const = 0;
    virtual CCommandRegistry* GetRegistry() = 0;
    virtual QMdiArea* GetMdiArea() const = 0;
    // The main window's title names the open term: built again after anything that may change the
    // open term or its sigla.
    virtual void OnUpdateFrameTitle() = 0;
    // The title names the school's folder too.
    void BaseDadosMudouDeNome() override { OnUpdateFrameTitle(); }

    // Status bar: the text of a pane (0 the message pane, 1 to 5 the others) and the progress.
    virtual QString GetPaneText(int pane) const = 0;
    virtual void SetPaneText(int pane, const QString& text) = 0;
    virtual void PostProgress(int percent) = 0;

    // Operation mode (EModo).
    virtual void SetOperationMode(int mode) = 0;
    virtual int GetOperationMode() const = 0;

    // Child windows.
    // The current child window; null when none.
    virtual COrvoChildFrame* ActiveChildFrame() const = 0;
    // Opens a child window as every window-opening command does: with no child window active,
    // the count is reset and the mode switched; then the window is shown, counted, and its open
    // flag (when not 0) set.
    virtual void OpenChildWindow(COrvoChildFrame* frame, COrvoView* view, int mode, const QString& title,
                                 int flag = 0) = 0;
    // Opens one more window on a document of a template.
    virtual COrvoChildFrame* OpenDocumentFrame(COrvoDoc* doc, bool activate = true) = 0;
    // The template at that position of the application's list; null when none.
    virtual CDocTemplate* GetTemplate(int posicao) const = 0;
    // Whether the main window is closing every child window itself.
    virtual bool IsFechando() const = 0;
    // A child window closed: the mode to return to, and whether the count of child windows stays.
    virtual void PostChildClosed(int mode, bool keepCount) = 0;

    // Flags of the enabling rules.
    virtual void SetOpenFlag(int id, bool open) = 0;
    virtual bool IsOpenFlag(int id) const = 0;
    virtual void SetOptimizando(bool optimizando) = 0;
    virtual bool IsOptimizando() const = 0;
    virtual void SetExportando(bool exportando) = 0;
    virtual bool IsExportando() const = 0;
    virtual void SetAtribDocAberto(bool aberto) = 0;
    virtual void SetAtribDoc(COrvoDoc* doc) = 0;
    virtual COrvoDoc* GetAtribDoc() const = 0;
    // How a running batch export is stopped and waited for (the export worker sets it), and the
    // timetables it has written, by code and kind.
    virtual void SetExportStopper(std::function<void()> stopper) = 0;
    virtual void PostItemExported(const QString& codigo, int kind) = 0;

    // Commands.
    // Runs a command: the active child window's view first, else the main window's handler when
    // its rule holds.
    virtual void OnCommand(int id) = 0;
    // Whether the command's enabling rule holds now.
    virtual bool IsRuleOk(int id) = 0;
    // Applies every command's rule to its actions, the check marks and the panes.
    virtual void updateActions() = 0;
    // Puts "&Editar...\tF7" at position 1 of the first popup of a child menu when it is missing.
    virtual void InsereEditar(int menuId) = 0;
    // Puts a command at a position of the first popup of a child menu when it is missing.
    virtual void InsereItemMenu(int menuId, int posicao, int id) = 0;

    // Undo records of timetable edits; the main window owns them.
    using CFrameHorario::AddCmdHorario;
    virtual void AddCmdHorario(CCmdHorario* cmd) = 0;
    virtual void UndoCmdHorario() = 0;
    virtual void PopCmdHorario() = 0;
    virtual const std::vector<std::unique_ptr<CCmdHorario>>& GetCmdHorario() const = 0;

    // Timetable windows.
    using CFrameHorario::ShowHorarioTurma;
    // The class's timetable window (a further one when its document is open); its document.
    virtual COrvoDoc* ShowHorarioTurma(TurmaHorario* turma, bool activate) = 0;
    virtual void ShowHorarioDocente(const QList<ProfessorHorario*>& docentes, bool modified) = 0;
    virtual void OpenHorarioDocente(ProfessorHorario* docente) = 0;
    virtual void OpenHorarioSala(SalaHorario* sala) = 0;
    virtual void OpenHorarioTurma(TurmaHorario* turma) = 0;
    // Opens the timetables of a kind now, or queued.
    virtual void OnOpenHorario(int kind, const QList<TemHorario*>& horarios) = 0;
    virtual void PostOpenHorario(int kind, const QList<TemHorario*>& horarios) = 0;
};
