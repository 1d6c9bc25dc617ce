/*
 * Puts the tree view and the detail pane side by side in one child window and decides which of
 * them gets the keys, the focus and the commands. OnCommand and IsCommandEnabled both ask
 * IsDetalheActivo first and fall back to the trees, so the two must keep the same order. Both
 * panes work on the same document, and closeEvent detaches them from it once the close is
 * accepted.
 */
#include "assignui/SplitterAtribFrame.h"

#include "assign/AtribDoc.h"
#include "assignui/AtribDetailView.h"
#include "assignui/AtribDocumento.h"
#include "assignui/AtribViewEx.h"
#include "controls/TriStateTreeCtrl.h"
#include "framework/FramePrincipal.h"
#include "platform/MessageHandler.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QSplitter>
#include <QTabWidget>

CSplitterAtribFrame::CSplitterAtribFrame(CFramePrincipal* mainFrame, TabHora* tabHora, CAtribDocumento* doc,
                                         QWidget* parent)
    : COrvoChildFrame(mainFrame, 132, parent), m_pTabHora(tabHora), m_pDocumento(doc) {
    setObjectName(QStringLiteral("SplitterAtribFrame"));
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pVista = new CAtribViewEx(mainFrame, doc, m_pSplitter);
    m_pDetalhe = new CAtribDetailView(mainFrame, doc, m_pSplitter);
    m_pSplitter->addWidget(m_pVista);
    m_pSplitter->addWidget(m_pDetalhe);
    // Widths scale with the screen: 250 at 96 dpi becomes 250 * 144 / 96 = 375 at 144 dpi, with
    // 750 for the detail pane.
    const int largura = 250 * logicalDpiX() / 96;
    m_pSplitter->setSizes({largura, largura * 2});
    setWidget(m_pSplitter);
    resize(largura * 3 + 20, 3 * logicalDpiY() + 40);
    LoadAccelerators(286);
    // Tab from the trees into the detail pane.
    m_pVista->GetSeparadores()->installEventFilter(this);
    for (int t = 0; t < 3; ++t)
        m_pVista->GetArvore(t)->installEventFilter(this);
    // The keys work only with the focus inside the window: an activated window gives it to the
    // trees, or to the view itself while they are disabled (read mode).
    m_pVista->setFocusPolicy(Qt::StrongFocus);
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                // The signal also comes for changes such as minimising, so only the step from
                // inactive to active goes on.
                if ((antes & Qt::WindowActive) || !(agora & Qt::WindowActive))
                    return;
                // Back to this window: the panes and F7's check mark are the editor's again.
                m_pVista->MostraEstado();
                const QWidget* foco = QApplication::focusWidget();
                // A focus already inside the window stays where it is, so a click into a field is
                // not undone.
                if (foco && isAncestorOf(foco))
                    return;
                QWidget* tree = m_pVista->GetArvore(m_pVista->GetTab());
                if (tree->isEnabled())
                    tree->setFocus(Qt::ActiveWindowFocusReason);
                else
                    m_pVista->setFocus(Qt::ActiveWindowFocusReason);
            });
    connect(m_pDetalhe, &CAtribDetailView::SaiPainel, this,
            [this] { m_pVista->GetArvore(m_pVista->GetTab())->setFocus(Qt::TabFocusReason); });
}

bool CSplitterAtribFrame::IsDetalheActivo() const {
    const QWidget* foco = QApplication::focusWidget();
    // The focus is usually on a field within the pane, hence the ancestor test. With no focus
    // widget the answer is false and commands go to the trees.
    return foco && (foco == m_pDetalhe || m_pDetalhe->isAncestorOf(foco));
}

bool CSplitterAtribFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Ctrl+Tab passes through to the normal handling. Returning true consumes the key,
        // otherwise Qt would move the focus once more.
        if (tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & Qt::ControlModifier)) {
            m_pDetalhe->PrimeiroCampo()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return COrvoChildFrame::eventFilter(watched, event);
}

bool CSplitterAtribFrame::OnCommand(int id) {
    // Esc: the first item in the trees, the record's values again in the pane.
    if (id == 32839) {
        if (IsDetalheActivo())
            m_pDocumento->GetAtrib()->OnEsc();
        else
            m_pVista->RefreshSelection();
        return true;
    }
    if (IsDetalheActivo()) {
        // Three answers: no value means the pane does not know the command and the trees may have
        // it; true runs it; false swallows it, so that a command disabled in the pane does not act
        // on the trees instead.
        if (const std::optional<bool> e = m_pDetalhe->IsCommandEnabled(id)) {
            if (*e)
                m_pDetalhe->OnCommand(id);
            return true;
        }
    }
    // A command whose state the view does not know counts as enabled and is tried; OnCommand then
    // tells whether it was handled.
    if (m_pVista->IsCommandEnabled(id).value_or(true) && m_pVista->OnCommand(id))
        return true;
    // Reached when the trees did not take the command. 32813 closes the window, while 32837 is
    // reported as handled without doing anything, in line with IsCommandEnabled.
    if (id == 32813 || id == 32837) {
        if (id == 32813)
            close();
        return true;
    }
    return false;
}

std::optional<bool> CSplitterAtribFrame::IsCommandEnabled(int id) const {
    if (id == 32839 || id == 32813)
        return true;
    // The editor offers no record search.
    if (id == 32837)
        return false;
    if (IsDetalheActivo())
        if (const std::optional<bool> e = m_pDetalhe->IsCommandEnabled(id))
            return e;
    return m_pVista->IsCommandEnabled(id);
}

bool CSplitterAtribFrame::PerguntaJanela() {
    // Without a record document there is nothing to write, so the window may go.
    CAtribDoc* atrib = m_pDocumento ? m_pDocumento->GetAtrib() : nullptr;
    if (!atrib)
        return true;
    return CAtribViewEx::DeixaRegisto(atrib, this);
}

void CSplitterAtribFrame::closeEvent(QCloseEvent* event) {
    // The base class decides first. If it refuses, the window stays open and must keep its
    // document and its open flag.
    COrvoChildFrame::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (CFramePrincipal* mf = GetMainFrame())
        mf->SetOpenFlag(33006, false);
    // The panes leave the document now: when this was its last window it closes.
    m_pDetalhe->SetDocument(nullptr);
    m_pVista->SetDocument(nullptr);
}
