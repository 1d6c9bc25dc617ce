#pragma once

class QFocusEvent;
class QWidget;

// Taking the focus back when a widget refuses to lose it (a filtered box left holding a refused
// character). The focus comes back once the change that took it away is over. Only the user's
// leaving is refused: a widget that loses the focus because another one is taking it back never
// refuses in turn (two widgets that both refuse would otherwise pass the focus back and forth for
// ever, without the user), nor one that is being hidden or closed, nor one whose window gives the
// focus to another window or to a popup menu for a while (the focus comes back to it with them).
class CRetomaFoco {
public:
    // Whether the widget may refuse this loss of the focus.
    static bool PodeRecusar(const QWidget* widget, const QFocusEvent* event);
    // Gives the focus back to the widget after the current event, while it is still shown.
    static void Retoma(QWidget* widget);
    // Gives the widget the focus now, as a taking back: the widget that loses it does not refuse.
    static void Da(QWidget* widget);
};
