#include "controls/RetomaFoco.h"

#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Set while a widget takes the focus back: the focus loss it causes is not the user's.
bool g_bARetomar = false;

} // namespace

bool CRetomaFoco::PodeRecusar(const QWidget* widget, const QFocusEvent* event) {
    if (g_bARetomar || !widget || !widget->isVisible())
        return false;
    const Qt::FocusReason motivo = event ? event->reason() : Qt::OtherFocusReason;
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

void CRetomaFoco::Retoma(QWidget* widget) {
    QTimer::singleShot(0, widget, [widget] { Da(widget); });
}

void CRetomaFoco::Da(QWidget* widget) {
    // A widget closed meanwhile would hold the focus out of sight.
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return;
    const bool antes = g_bARetomar;
    g_bARetomar = true;
    widget->setFocus(Qt::OtherFocusReason);
    g_bARetomar = antes;
}
