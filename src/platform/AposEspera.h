#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <functional>
#include <utility>

class QEvent;

// Work that reaches the main thread while a statement waits for another program's lock. The wait
// lets the windows repaint (CADODatabase::SetDuranteEspera); whatever else the event loop delivered
// then would run in the middle of the waiting operation: a box opened inside it, a window closed
// under it, a statement refused by the waiting connection. Such work is held until the wait is
// over, in the order it came: the wait holds the timers, the window closes it meets (asked by the
// program or by the window system, as a title bar's close does) and what the user types, and the
// program's own queued work (an exported item, a worker's question, a run's writes, a reply) is
// handed over through Executa. The pointer's clicks and moves over the windows meanwhile are left,
// as over a window a box blocks.
//
// A key belongs to the part of its window the user typed it into (the widget with the focus then:
// a tab of the main window, a form's box), not to the window alone: every tab of the main window
// shares its one window, and the focus may have moved to another tab by the time the wait is over
// (the wait's operation closed the tab). The key goes back to that part only, made the window's
// focus again (its tab active again), and nowhere once it is closed (SetRepoeFoco).
//
// The window system's requests come in during the wait with everything else, and are held here.
// Left in the window system's queue (as an event loop that excludes the user's input leaves
// them), a window's close would be met first by the loop of the box the waiting operation opens
// next (the lock's own), under which Qt drops the close of every window the box blocks. The same
// holds for the keys: the user's input (the keys, a window's close) is given, in its order, once
// the window it was meant for is free again, after that box is answered.
class CAposEspera : public QObject {
public:
    // Whether this thread is inside a lock wait now.
    static bool EmEspera();
    // A pause of a lock wait on the main thread: processa (which delivers the thread's events)
    // runs inside the wait, with the timers, the window closes and the keys it delivers held.
    static void Durante(const std::function<void()>& processa);
    // The program's pause of a lock wait: the thread's events for a moment, inside the wait.
    static void Pausa();
    // Runs f on contexto's thread: at once when called there, outside a wait and with nothing held
    // before it; else once the wait is over and what was held before it has run. Nothing runs once
    // contexto is gone.
    static void Executa(QObject* contexto, std::function<void()> f);
    // From a worker thread: f run on the main thread as Executa runs it; returns once it has run.
    static void ExecutaEEspera(const std::function<void()>& f);
    // How much work is held now.
    static size_t Retidas();
    // How the part of a window that a key was typed into (its focus object then, still there) is
    // given the window's focus again before the key goes to it: true once it has it; false when it
    // can take no key any more (its tab closed), and the key is dropped. Set by the desktop, which
    // knows its widgets; without it, a focus object still there takes the key as it is.
    static void SetRepoeFoco(std::function<bool(QObject* foco)> repoe);

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    CAposEspera();
    static CAposEspera& Instancia();
    void Retem(QObject* contexto, std::function<void()> f);
    void Liberta();

    // The user's input a wait held (a key, a window's close), for its receiver.
    struct SEntrada {
        QPointer<QObject> destino;
        // The window the user gave it to (none: a widget the program closed).
        QPointer<QWindow> janela;
        // What had the window's focus when the user typed it (a key), and whether anything had.
        QPointer<QObject> foco;
        bool comFoco = false;
        // The depth of event loops the wait was at.
        int nivel = 0;
        // Given to its window active (a key), asked of the window system once; how many times it
        // has looked.
        bool activa = false;
        int voltas = 0;
        std::function<void()> entrega;
    };
    // Holds the input until the wait is over and its window is free (and active, for a key).
    void RetemEntrada(QObject* destino, QWindow* janela, QObject* foco, bool activa,
                      std::function<void()> entrega);
    void DaEntradas();
    // Whether the entry may be given now that its window is free: its focus object given the focus
    // again.
    bool RepoeFoco(const SEntrada& entrada) const;

    std::deque<std::pair<QPointer<QObject>, std::function<void()>>> m_Retidas;
    QTimer m_Liberta;
    bool m_bLibertando = false;
    std::deque<SEntrada> m_Entradas;
    QTimer m_VoltaEntrada;
    bool m_bDandoEntradas = false;
    std::function<bool(QObject*)> m_RepoeFoco;
};
