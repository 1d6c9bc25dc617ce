/*
 * Implements the main-window interface over public fields: a test sets what the windows will read
 * and afterwards checks what they asked for. The MDI part is real, as OpenChildWindow and
 * OpenDocumentFrame work on mdi and ActiveChildFrame finds the current window there. Most other
 * methods set a value or append to a list. The calls that open timetables all end in abertos, and
 * undo owns the records given to it. The other lists keep growing until the test clears them, so
 * compare sizes before and after an action or clear them first.
 */
#pragma once

#include "framework/CommandRegistry.h"
#include "framework/DocTemplate.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoChildFrame.h"
#include "framework/OrvoDoc.h"
#include "framework/OrvoView.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "store/cmd/CmdHorario.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

#include <algorithm>

#include <map>
#include <set>
#include <utility>
#include <vector>

// A main window for the tests of windows: a window with an MDI area that opens child windows,
// keeps the mode, the flags, the pane texts and the undo records, and writes down what the
// windows ask of it (commands, timetables to open, refreshes, closed children) instead of doing
// it. The store and the session are the test's (null unless set); templates are the test's too.
class FakeFramePrincipal : public CFramePrincipal {
public:
    FakeFramePrincipal() {
        // janela takes ownership of mdi here, which is why the destructor does not delete it.
        janela.setCentralWidget(mdi);
        janela.resize(800, 600);
    }
    // The child windows are deleted while every field still exists. Left to janela they would
    // outlive the lists declared after it, since members are destroyed in reverse order, and a
    // call back from a window would reach dead fields. fechando is set first so that IsFechando
    // already answers true, and subWindowList returns a copy, so deleting inside the loop does not
    // disturb it.
    ~FakeFramePrincipal() override {
        fechando = true;
        for (QMdiSubWindow* w : mdi->subWindowList())
            delete w;
    }

    QMainWindow* GetJanela() override { return &janela; }
    TabHora* GetTabHora() const override { return tabHora; }
    CLink* GetLink() const override { return link; }
    CCommandRegistry* GetRegistry() override { return &registry; }
    QMdiArea* GetMdiArea() const override { return mdi; }
    void OnUpdateFrameTitle() override { ++titulos; }

    // A pane never written gives a null string, and reading it adds no entry to panes.
    QString GetPaneText(int pane) const override {
        const auto it = panes.find(pane);
        return it == panes.end() ? QString() : it->second;
    }
    void SetPaneText(int pane, const QString& text) override { panes[pane] = text; }
    void PostProgress(int percent) override { progresso.push_back(percent); }

    void SetOperationMode(int mode) override { modo = mode; }
    int GetOperationMode() const override { return modo; }

    // currentSubWindow still gives the window when the application is not in the foreground, where
    // activeSubWindow would give null; this matters for tests. An area without windows gives null.
    COrvoChildFrame* ActiveChildFrame() const override {
        return qobject_cast<COrvoChildFrame*>(mdi->currentSubWindow());
    }
    void OpenChildWindow(COrvoChildFrame* frame, COrvoView* view, int mode, const QString& title,
                         int flag = 0) override {
        // Only the first window sets the mode. The test has to come before addSubWindow and
        // setActiveSubWindow, after which there is an active child.
        if (!ActiveChildFrame())
            SetOperationMode(mode);
        if (view)
            frame->SetView(view);
        frame->setWindowTitle(title);
        mdi->addSubWindow(frame);
        frame->show();
        mdi->setActiveSubWindow(frame);
        // 0 means that the window has no flag to mark.
        if (flag)
            SetOpenFlag(flag, true);
    }
    COrvoChildFrame* OpenDocumentFrame(COrvoDoc* doc, bool activate = true) override {
        return COrvoChildFrame::AbreDocumento(this, mdi, doc, activate);
    }
    CDocTemplate* GetTemplate(int posicao) const override {
        const auto it = templates.find(posicao);
        return it == templates.end() ? nullptr : it->second;
    }
    bool IsFechando() const override { return fechando; }
    void PostChildClosed(int mode, bool keepCount) override { fechadas.emplace_back(mode, keepCount); }

    void SetOpenFlag(int id, bool open) override {
        if (open)
            flags.insert(id);
        else
            flags.erase(id);
    }
    bool IsOpenFlag(int id) const override { return flags.count(id) > 0; }
    void SetOptimizando(bool o) override { optimizando = o; }
    bool IsOptimizando() const override { return optimizando; }
    void SetExportando(bool e) override { exportando = e; }
    bool IsExportando() const override { return exportando; }
    void SetAtribDocAberto(bool aberto) override { atribDocAberto = aberto; }
    void SetAtribDoc(COrvoDoc* doc) override { atribDoc = doc; }
    COrvoDoc* GetAtribDoc() const override { return atribDoc; }
    // Only stored; a test that wants to stop an export calls pararExportacao itself.
    void SetExportStopper(std::function<void()> stopper) override { pararExportacao = std::move(stopper); }
    void PostItemExported(const QString& codigo, int kind) override { exportados.emplace_back(codigo, kind); }

    void OnCommand(int id) override { comandos.push_back(id); }
    bool IsRuleOk(int) override { return true; }
    void updateActions() override {
        ++actualizacoes;
        // The indicators 109 and 110 (panes 4 and 5) of the active view, as the main window does.
        const COrvoChildFrame* frame = ActiveChildFrame();
        if (const COrvoView* view = frame ? frame->GetView() : nullptr) {
            // A null text leaves the pane as it was, while an empty one that is not null clears
            // it.
            if (const QString t = view->GetIndicator(109); !t.isNull())
                panes[4] = t;
            if (const QString t = view->GetIndicator(110); !t.isNull())
                panes[5] = t;
        }
    }
    void InsereEditar(int) override {}
    // An id already in the menu keeps its place and is not added again. The position is limited to
    // the list's size: in {1, 2}, id 3 at position 1 gives {1, 3, 2}, and at position 9 it goes
    // last.
    void InsereItemMenu(int menuId, int posicao, int id) override {
        std::vector<int>& itens = menus[menuId];
        if (std::find(itens.begin(), itens.end(), id) == itens.end())
            itens.insert(itens.begin() + std::min<size_t>(static_cast<size_t>(posicao), itens.size()), id);
    }

    void AddCmdHorario(std::unique_ptr<CCmdHorario> cmd) override { undo.push_back(std::move(cmd)); }
    // Takes ownership of the raw pointer, so the caller must not delete it.
    void AddCmdHorario(CCmdHorario* cmd) override { undo.emplace_back(cmd); }
    void UndoCmdHorario() override {
        if (undo.empty())
            return;
        // The record is undone while still in the list and destroyed only afterwards.
        undo.back()->Undo();
        undo.pop_back();
    }
    // Drops the last record without undoing it.
    void PopCmdHorario() override {
        if (!undo.empty())
            undo.pop_back();
    }
    void ClearCmdHorario() override { undo.clear(); }
    const std::vector<std::unique_ptr<CCmdHorario>>& GetCmdHorario() const override { return undo; }

    void UpdateHorarioViews(CDocumentoHorario* sender) override { refrescos.push_back(sender); }
    // No document is opened, hence the null. The pointer is stored as its TemHorario base so that
    // classes, teachers and rooms share one list; compare it as that type.
    CDocumentoHorario* ShowHorarioTurma(TurmaHorario* turma) override {
        abertos.emplace_back(AbreTurma, static_cast<TemHorario*>(turma));
        return nullptr;
    }
    // Answers that the list was obtained and that nobody is using the class.
    bool GetClassUsersList(QList<unsigned>* ids, const QString&, int) override {
        if (ids)
            ids->clear();
        return true;
    }
    // Goes through the overload above, so a call leaves one entry in abertos.
    COrvoDoc* ShowHorarioTurma(TurmaHorario* turma, bool) override {
        ShowHorarioTurma(turma);
        return nullptr;
    }
    // Writes one entry for each teacher, in the list's order; an empty list leaves none.
    void ShowHorarioDocente(const QList<ProfessorHorario*>& docentes, bool) override {
        for (ProfessorHorario* d : docentes)
            OpenHorarioDocente(d);
    }
    void OpenHorarioDocente(ProfessorHorario* docente) override {
        abertos.emplace_back(AbreDocentes, static_cast<TemHorario*>(docente));
    }
    void OpenHorarioSala(SalaHorario* sala) override {
        abertos.emplace_back(AbreSala, static_cast<TemHorario*>(sala));
    }
    void OpenHorarioTurma(TurmaHorario* turma) override { ShowHorarioTurma(turma); }
    void OnOpenHorario(int kind, const QList<TemHorario*>& horarios) override {
        for (TemHorario* h : horarios)
            abertos.emplace_back(kind, h);
    }
    // Recorded at once, so the test need not process events before looking at abertos.
    void PostOpenHorario(int kind, const QList<TemHorario*>& horarios) override {
        OnOpenHorario(kind, horarios);
    }

    QMainWindow janela;
    QMdiArea* mdi = new QMdiArea;
    CCommandRegistry registry;
    TabHora* tabHora = nullptr;
    CLink* link = nullptr;
    // Looked up by position; the templates are not deleted here.
    std::map<int, CDocTemplate*> templates;

    std::map<int, QString> panes;
    std::vector<int> progresso;
    int modo = ModoNenhum;
    // How many times the title was built again.
    int titulos = 0;
    std::set<int> flags;
    bool optimizando = false;
    bool exportando = false;
    bool atribDocAberto = false;
    COrvoDoc* atribDoc = nullptr;
    std::function<void()> pararExportacao;
    std::vector<std::pair<QString, int>> exportados;
    std::vector<int> comandos;
    int actualizacoes = 0;
    std::vector<std::unique_ptr<CCmdHorario>> undo;
    // The sender of each refresh, in order, kept just as it was passed.
    std::vector<CDocumentoHorario*> refrescos;
    // The timetables asked for, by kind (AbreDocentes, AbreTurma, AbreSala).
    std::vector<std::pair<int, TemHorario*>> abertos;
    std::vector<std::pair<int, bool>> fechadas;
    // The items put into the first popup of each child menu.
    std::map<int, std::vector<int>> menus;
    bool fechando = false;
};
