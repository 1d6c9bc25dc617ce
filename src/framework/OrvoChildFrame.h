#pragma once

#include <QMdiSubWindow>

#include <optional>

class CFramePrincipal;
class COrvoDoc;
class COrvoView;
class QMdiArea;

// A child window of the main frame: one view, the menu its class shares (by menu number), its
// keys (shortcuts of the window and its children only) and its part in the frame's count of
// child windows. Every way of leaving the window (its close, "Fecha tudo", closing the program,
// a command that closes every window) asks it through PodeSair: the window's own question, then
// its document's. Once it agreed the view is told and the main frame hears that a child window
// closed (queued).
class COrvoChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    COrvoChildFrame(CFramePrincipal* mainFrame, int menuId, QWidget* parent = nullptr);
    ~COrvoChildFrame() override;

    // One more window on a document of a template, in the MDI area, with the template's menu and
    // the document's title; null when the template makes no view.
    static COrvoChildFrame* AbreDocumento(CFramePrincipal* mainFrame, QMdiArea* mdi, COrvoDoc* doc,
                                          bool activate);

    int GetMenuId() const { return m_nMenuId; }
    COrvoView* GetView() const;
    void SetView(COrvoView* view);
    CFramePrincipal* GetMainFrame() const { return m_pMainFrame; }

    // A run window is not a child window in the frame's count and tells it nothing on closing.
    void SetCountsAsChild(bool counts) { m_bCountsAsChild = counts; }
    bool CountsAsChild() const { return m_bCountsAsChild; }

    // The keys of accelerator table 130, 131, 286 or 288, active while the focus is in the window.
    void LoadAccelerators(int table);
    void DropAccelerators();

    // A command of the window's keys or menu: the frame's own, else the view's. False when
    // neither handles it.
    virtual bool OnCommand(int id);
    // Whether the window (its view, then the frame) handles the command, and whether it is
    // enabled; nothing leaves it to the main frame.
    virtual std::optional<bool> IsCommandEnabled(int id) const;
    // Whether a toggle command of the window (its view, then the frame) is on now; nothing when
    // the window toggles nothing with it.
    virtual std::optional<bool> IsCommandChecked(int id) const;

    // How the window is left.
    enum ESaida {
        // It alone: its document is asked when no other window of it stays open.
        SaiSo,
        // With every other window (closing the program): each document is asked once, at its
        // first window.
        SaiTodas,
        // With every other window once "Gravar como..." has written the term's solution into the
        // new term: what a window holds of the solution (a timetable's edits) goes with it
        // unasked; the rest is asked as SaiTodas asks it.
        SaiComSolucaoGravada,
    };
    // The one way out of a window: its own question (the view's: a form's record being edited,
    // a timetable's save), then its document's (a meeting plan's, a run's). "Sim" saves, "Não"
    // drops the changes, both agree; "Cancelar", or a save refused (said why), keeps the window
    // open: false.
    bool PodeSair(ESaida saida = SaiSo);
    // Every window of the area asked in turn through PodeSair, none closed: false at the first
    // that does not agree, which is then the active window.
    static bool PodemSairTodas(QMdiArea* mdi, ESaida saida);

    // Closes without questions and without telling the main frame ("Fecha tudo" does both
    // itself).
    void Destroi();

protected:
    // The window's own question: its view's (COrvoView::CanClose). A frame whose view sits in
    // panes of its own asks them.
    virtual bool PerguntaJanela();
    void closeEvent(QCloseEvent* event) override;

private:
    CFramePrincipal* m_pMainFrame;
    int m_nMenuId;
    bool m_bCountsAsChild = true;
    bool m_bDestruir = false;
    QList<QAction*> m_Accelerators;
};
