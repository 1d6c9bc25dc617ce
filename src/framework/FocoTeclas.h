#pragma once

class QObject;

// The widget a key was typed into, once a lock wait that held the key is over (CAposEspera): it
// takes the key only while its window, and the child window of the main window it sits in (a
// tab, a form), is still open; it is given the focus again, its child window made the active one,
// so that the key and its shortcuts act there and nowhere else.
class CFocoTeclas {
public:
    // Makes it the way held keys find their widget again.
    static void Instala();
    // Whether the widget (or another focus object) still takes keys, given the focus again.
    static bool Repoe(QObject* foco);
};
