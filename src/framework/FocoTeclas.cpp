#include "framework/FocoTeclas.h"

#include "platform/AposEspera.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <vector>

void CFocoTeclas::Instala() {
    CAposEspera::SetRepoeFoco(&CFocoTeclas::Repoe);
}

bool CFocoTeclas::Repoe(QObject* foco) {
    auto* widget = qobject_cast<QWidget*>(foco);
    if (!widget)
        return foco != nullptr;
    QWidget* janela = widget->window();
    if (!janela->isVisible())
        return false;
    // A key typed into the window itself (nothing in it had the focus) is the window's.
    if (widget == janela)
        return true;
    // A child window closed has left its area's list at once, before it is deleted.
    std::vector<QMdiSubWindow*> molduras;
    for (QWidget* w = widget; w && w != janela; w = w->parentWidget()) {
        auto* moldura = qobject_cast<QMdiSubWindow*>(w);
        if (!moldura)
            continue;
        QMdiArea* area = moldura->mdiArea();
        if (moldura->isHidden() || (area && !area->subWindowList().contains(moldura)))
            return false;
        molduras.push_back(moldura);
    }
    // From the outermost child window in: each the active one of its area again.
    for (auto it = molduras.rbegin(); it != molduras.rend(); ++it)
        if (QMdiArea* area = (*it)->mdiArea(); area && area->activeSubWindow() != *it)
            area->setActiveSubWindow(*it);
    // Within its part the key goes where the keys before it left the focus (a Tab typed ahead has
    // moved it on, and its own release must not take it back); only a focus gone out of the part
    // comes back to the widget.
    QWidget* parte = molduras.empty() ? janela : molduras.front();
    if (QWidget* actual = janela->focusWidget(); actual && parte->isAncestorOf(actual))
        return true;
    if (!widget->isVisible() || !widget->isEnabled())
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return janela->focusWidget() == widget;
}
