#pragma once

class QObject;

// The widget a key was typed into, once a lock wait that held the key is over (CAposEspera): its
// part of the window (the child window of the main window it sits in: a tab, a form; else the
// window) takes the key only while it is still open, made the active child window again, so that
// the key and its shortcuts act there and nowhere else. Inside the part the key goes where the
// focus stands by then, as the keys typed before it moved it (a Tab typed ahead); a focus that has
// left the part is given back to the widget.
class CFocoTeclas {
public:
    // Makes it the way held keys find their widget again.
    static void Instala();
    // Whether the widget (or another focus object) still takes keys, given the focus again.
    static bool Repoe(QObject* foco);
};
