#include "framework/OrvoChildFrame.h"

#include "framework/CommandTable.h"
#include "framework/DocTemplate.h"
#include "framework/FramePrincipal.h"
#include "framework/OrvoDoc.h"
#include "framework/OrvoIcons.h"
#include "framework/OrvoView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <map>
#include <vector>

namespace {

struct STecla {
    QKeyCombination tecla;
    int id;
};

const std::vector<STecla>& Tabela(int table) {
    static const std::map<int, std::vector<STecla>> tabelas = {
        {130,
         {{Qt::Key_F10, 32846},
          {Qt::CTRL | Qt::Key_Delete, 32836},
          {Qt::CTRL | Qt::Key_C, 57634},
          {Qt::CTRL | Qt::Key_X, 57635},
          {Qt::CTRL | Qt::Key_V, 57637},
          {Qt::Key_F7, 32789},
          {Qt::CTRL | Qt::Key_F4, 32813},
          {Qt::Key_Escape, 32839},
          {Qt::Key_Insert, 32840},
          {Qt::Key_F8, 32838},
          {Qt::CTRL | Qt::Key_F10, 32847},
          {Qt::Key_F9, 32837},
          {Qt::Key_F11, 32845},
          {Qt::CTRL | Qt::Key_F11, 32848},
          {Qt::CTRL | Qt::Key_Z, 33018}}},
        {286,
         {{Qt::Key_F10, 32846},
          {Qt::CTRL | Qt::Key_Z, 33018},
          {Qt::Key_Delete, 33013},
          {Qt::CTRL | Qt::Key_Delete, 32836},
          {Qt::CTRL | Qt::Key_Tab, 33011},
          {Qt::Key_F7, 32789},
          {Qt::CTRL | Qt::Key_F4, 32813},
          {Qt::Key_Escape, 32839},
          {Qt::Key_Insert, 32840},
          {Qt::Key_F8, 32838},
          {Qt::CTRL | Qt::Key_F10, 32847},
          {Qt::Key_F11, 32845},
          {Qt::CTRL | Qt::Key_F11, 32848},
          {Qt::CTRL | Qt::Key_T, 115},
          {Qt::CTRL | Qt::Key_R, 116}}},
        {288,
         {{Qt::CTRL | Qt::Key_E, 32935},
          {Qt::CTRL | Qt::Key_F4, 32813},
          {Qt::Key_F8, 32838},
          {Qt::Key_F10, 32846},
          {Qt::CTRL | Qt::Key_Delete, 32836},
          {Qt::Key_Insert, 32840},
          {Qt::CTRL | Qt::Key_F10, 32847},
          {Qt::Key_F9, 32837},
          {Qt::Key_F11, 32845},
          {Qt::CTRL | Qt::Key_F11, 32848}}},
    };
    static const std::vector<STecla> nenhuma;
    const auto it = tabelas.find(table);
    return it == tabelas.end() ? nenhuma : it->second;
}

// Gives the window's view (or its control that had the focus last) the focus.
void FocaView(const COrvoChildFrame* frame) {
    COrvoView* view = frame->GetView();
    if (!view)
        return;
    // The control of the view that had the focus last, else the view when it takes it.
    QWidget* alvo = view->focusWidget();
    if (!alvo && view->focusPolicy() != Qt::NoFocus)
        alvo = view;
    if (alvo && !alvo->hasFocus())
        alvo->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

COrvoChildFrame::COrvoChildFrame(CFramePrincipal* mainFrame, int menuId, QWidget* parent)
    : QMdiSubWindow(parent), m_pMainFrame(mainFrame), m_nMenuId(menuId) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(COrvoIcons::Janela(menuId));
    // An activated window (a tab clicked, the window menu) takes the keys at once: its view gets
    // the focus unless a control of the window already held it (a click into it activates it).
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                if ((antes & Qt::WindowActive) || !(agora & Qt::WindowActive))
                    return;
                const QWidget* foco = QApplication::focusWidget();
                if (foco && foco != this && isAncestorOf(foco))
                    return;
                FocaView(this);
                // After this signal the sub-window gives the focus back to the control that held
                // it when the window was left (the list pane, say), or to its first control: the
                // view takes it again once that is done.
                QTimer::singleShot(0, this, [this] {
                    const QWidget* agoraFoco = QApplication::focusWidget();
                    if ((windowState() & Qt::WindowActive) &&
                        (!agoraFoco || agoraFoco == this || isAncestorOf(agoraFoco)))
                        FocaView(this);
                });
            });
}

COrvoChildFrame::~COrvoChildFrame() = default;

COrvoChildFrame* COrvoChildFrame::AbreDocumento(CFramePrincipal* mainFrame, QMdiArea* mdi, COrvoDoc* doc,
                                                bool activate) {
    CDocTemplate* tmpl = doc ? doc->GetTemplate() : nullptr;
    COrvoView* view = tmpl ? tmpl->CreateView(doc) : nullptr;
    if (!view)
        return nullptr;
    auto* frame = new COrvoChildFrame(mainFrame, tmpl->GetMenuId());
    frame->SetView(view);
    frame->setWindowTitle(doc->GetTitle());
    mdi->addSubWindow(frame);
    frame->show();
    if (activate)
        mdi->setActiveSubWindow(frame);
    return frame;
}

COrvoView* COrvoChildFrame::GetView() const {
    if (auto* view = qobject_cast<COrvoView*>(widget()))
        return view;
    // A frame with panes keeps its view in the middle of an inner window.
    if (auto* interior = qobject_cast<QMainWindow*>(widget()))
        return qobject_cast<COrvoView*>(interior->centralWidget());
    return nullptr;
}

void COrvoChildFrame::SetView(COrvoView* view) {
    setWidget(view);
}

void COrvoChildFrame::LoadAccelerators(int table) {
    DropAccelerators();
    // The window's own system-menu keys (Ctrl+F4 closes) would make the table's ambiguous.
    for (QAction* propria : actions()) {
        for (const STecla& t : Tabela(table))
            if (propria->shortcut() == QKeySequence(t.tecla))
                propria->setShortcut(QKeySequence());
    }
    for (const STecla& t : Tabela(table)) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(t.tecla));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const int id = t.id;
        connect(action, &QAction::triggered, this, [this, id] {
            // The window may go with its command: the main window is taken first.
            CFramePrincipal* principal = m_pMainFrame;
            if (!OnCommand(id)) {
                if (principal)
                    principal->OnCommand(id);
                return;
            }
            // What the key did (an undo listed or taken back, a record saved) shows at once in
            // the commands the menus and the toolbars enable, as after a menu item.
            if (principal)
                principal->updateActions();
        });
        addAction(action);
        m_Accelerators << action;
    }
}

void COrvoChildFrame::DropAccelerators() {
    for (QAction* a : m_Accelerators) {
        removeAction(a);
        a->deleteLater();
    }
    m_Accelerators.clear();
}

bool COrvoChildFrame::OnCommand(int id) {
    COrvoView* view = GetView();
    if (view && view->IsCommandEnabled(id).value_or(true) && view->OnCommand(id))
        return true;
    // "&Fechar\tCtrl+F4" closes the window when its view does not take it.
    if (id == ID_FECHAR) {
        QTimer::singleShot(0, this, &QWidget::close);
        return true;
    }
    return false;
}

std::optional<bool> COrvoChildFrame::IsCommandEnabled(int id) const {
    if (const COrvoView* view = GetView())
        if (const std::optional<bool> daView = view->IsCommandEnabled(id))
            return daView;
    if (id == ID_FECHAR)
        return true;
    return std::nullopt;
}

std::optional<bool> COrvoChildFrame::IsCommandChecked(int id) const {
    if (const COrvoView* view = GetView())
        return view->IsCommandChecked(id);
    return std::nullopt;
}

void COrvoChildFrame::Destroi() {
    m_bDestruir = true;
    close();
}

bool COrvoChildFrame::PerguntaJanela() {
    COrvoView* view = GetView();
    return !view || view->CanClose();
}

bool COrvoChildFrame::PodeSair(ESaida saida) {
    COrvoView* view = GetView();
    // Changes that "Gravar como..." has just written into the new term are not lost.
    if (saida == SaiComSolucaoGravada && view && view->AlteracoesNaSolucao())
        return true;
    if (!PerguntaJanela())
        return false;
    COrvoDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return true;
    const bool perguntaDocumento =
        saida == SaiSo ? doc->GetViews().size() == 1 : doc->GetViews().front() == view;
    return !perguntaDocumento || doc->SaveModified();
}

bool COrvoChildFrame::PodemSairTodas(QMdiArea* mdi, ESaida saida) {
    if (!mdi)
        return true;
    for (QMdiSubWindow* w : mdi->subWindowList()) {
        auto* frame = qobject_cast<COrvoChildFrame*>(w);
        if (frame && !frame->PodeSair(saida)) {
            mdi->setActiveSubWindow(frame);
            return false;
        }
    }
    return true;
}

void COrvoChildFrame::closeEvent(QCloseEvent* event) {
    COrvoView* view = GetView();
    if (!m_bDestruir && !(m_pMainFrame && m_pMainFrame->IsFechando()) && !PodeSair()) {
        event->ignore();
        return;
    }
    if (view && !m_bDestruir)
        view->OnCloseView();
    if (m_bCountsAsChild && !m_bDestruir && m_pMainFrame)
        m_pMainFrame->PostChildClosed(0, false);
    // The view leaves its document now, not when it is deleted: the document's last window
    // must know it is the last.
    if (view)
        view->SetDocument(nullptr);
    // What the window wrote into the status bar (a teacher's name, a subject's) goes with it.
    if (m_pMainFrame)
        m_pMainFrame->SetPaneText(0, QString());
    QMdiSubWindow::closeEvent(event);
}
