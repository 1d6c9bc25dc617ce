/*
 * Wraps a timetable view and a dockable list pane in an inner QMainWindow, which becomes the child
 * frame's widget. The constructor picks the pane by kind of window and wires its commands back to
 * the view. The view asks the frame for the selected row and for focus, and the frame answers the
 * command that shows or hides the pane before passing others to its base.
 */
#include "timetable/OrvoHoraFrame.h"

#include "framework/FramePrincipal.h"
#include "panes/DisciplinaListaPane.h"
#include "panes/HorasExtraDockPane.h"
#include "store/TabHora.h"
#include "timetable/HorarioDoc.h"
#include "timetable/HorarioTurma.h"
#include "timetable/OvWndHor.h"

#include <QMainWindow>
#include <QResizeEvent>

namespace {
constexpr int ID_DISCIPLINAS = 32783;
}

COrvoHoraFrame::COrvoHoraFrame(CFramePrincipal* mainFrame, int menuId, COvWndHor* view, bool turma)
    : COrvoChildFrame(mainFrame, menuId), m_pInterior(new QMainWindow) {
    // A QMainWindow is a top-level window by default; this flag lets it be embedded as an ordinary
    // child widget.
    m_pInterior->setWindowFlags(Qt::Widget);
    m_pInterior->setCentralWidget(view);
    // A missing view or a document of another kind leaves doc null, and the pane is then built
    // with an empty title and null data.
    auto* doc = view ? qobject_cast<CHorarioDoc*>(view->GetDocument()) : nullptr;
    const QString titulo = doc ? doc->GetTitle() : QString();
    if (turma) {
        auto* turmaDoc = qobject_cast<CHorarioTurma*>(doc);
        m_pPane =
            new CDisciplinaListaPane(titulo, m_pInterior, turmaDoc ? turmaDoc->GetTurmaHorario() : nullptr);
    } else {
        TabHora* tab = doc ? doc->GetTabHora() : nullptr;
        m_pPane = new CHorasExtraDockPane(titulo, m_pInterior, tab ? tab->GetEpoca() : nullptr);
    }
    m_pPane->setObjectName(QStringLiteral("Pane%1").arg(ID_DISCIPLINAS));
    m_pPane->resize(230, 230);
    m_pInterior->addDockWidget(Qt::RightDockWidgetArea, m_pPane);
    m_pInterior->resizeDocks({m_pPane}, {230}, Qt::Horizontal);
    // A choice in the pane runs as a command of the view; another command of the pane just gives
    // the keyboard back to the grid.
    connect(m_pPane, &CListDockPane::comando, this, [this](int id) {
        COvWndHor* v = qobject_cast<COvWndHor*>(GetView());
        if (!v)
            return;
        if (id == CListDockPane::ComandoEscolha)
            v->OnCommand(id);
        else
            v->setFocus();
    });
    setWidget(m_pInterior);
    if (!turma)
        m_pPane->hide();
}

COrvoHoraFrame::~COrvoHoraFrame() = default;

void COrvoHoraFrame::TogglePane() {
    if (!m_pPane)
        return;
    // isHidden tells the pane's own state, whereas isVisible would also be false while the frame
    // itself is not on screen, and the toggle would then go the wrong way.
    m_pPane->setVisible(m_pPane->isHidden());
    if (GetMainFrame())
        GetMainFrame()->updateActions();
}

bool COrvoHoraFrame::IsPaneVisivel() const {
    return m_pPane && !m_pPane->isHidden();
}

int COrvoHoraFrame::GetSelectedIndex() const {
    return m_pPane ? m_pPane->GetSelectedRow() : -1;
}

int COrvoHoraFrame::GetSelectedData() const {
    // The row is checked first, so that without a selection the answer is -1 and not some item's
    // data.
    return m_pPane && m_pPane->GetSelectedRow() >= 0 ? m_pPane->GetSelectedItem() : -1;
}

QString COrvoHoraFrame::GetItemText(int indice) const {
    return m_pPane ? m_pPane->GetRowText(indice) : QString();
}

void COrvoHoraFrame::FocusPane() {
    if (IsPaneVisivel())
        m_pPane->widget()->setFocus();
}

void COrvoHoraFrame::RefreshPane() {
    if (m_pPane)
        m_pPane->Refresh();
}

bool COrvoHoraFrame::OnCommand(int id) {
    if (id == ID_DISCIPLINAS) {
        TogglePane();
        return true;
    }
    return COrvoChildFrame::OnCommand(id);
}

std::optional<bool> COrvoHoraFrame::IsCommandEnabled(int id) const {
    if (id == ID_DISCIPLINAS)
        return m_pPane != nullptr;
    return COrvoChildFrame::IsCommandEnabled(id);
}

std::optional<bool> COrvoHoraFrame::IsCommandChecked(int id) const {
    if (id == ID_DISCIPLINAS)
        return IsPaneVisivel();
    return COrvoChildFrame::IsCommandChecked(id);
}

void COrvoHoraFrame::resizeEvent(QResizeEvent* event) {
    COrvoChildFrame::resizeEvent(event);
    // A pane squeezed to nothing comes back at its usual width.
    if (IsPaneVisivel() && m_pPane->width() <= 1)
        m_pInterior->resizeDocks({m_pPane}, {280}, Qt::Horizontal);
}
