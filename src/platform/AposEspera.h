#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <utility>

class QEvent;

// Work that reaches the main thread while a statement waits for another program's lock. The wait
// lets the windows repaint (CADODatabase::SetDuranteEspera); whatever else the event loop delivered
// then would run in the middle of the waiting operation: a box opened inside it, a window closed
// under it, a statement refused by the waiting connection. Such work is held until the wait is
// over, in the order it came: the wait holds the timers and the window closes it meets, and the
// program's own queued work (an exported item, a worker's question, a run's writes, a reply) is
// handed over through Executa.
class CAposEspera : public QObject {
public:
    // Whether this thread is inside a lock wait now.
    static bool EmEspera();
    // A pause of a lock wait on the main thread: processa (which delivers the thread's events)
    // runs inside the wait, with the timers and the window closes it delivers held.
    static void Durante(const std::function<void()>& processa);
    // Runs f on contexto's thread: at once when called there, outside a wait and with nothing held
    // before it; else once the wait is over and what was held before it has run. Nothing runs once
    // contexto is gone.
    static void Executa(QObject* contexto, std::function<void()> f);
    // From a worker thread: f run on the main thread as Executa runs it; returns once it has run.
    static void ExecutaEEspera(const std::function<void()>& f);
    // How much work is held now.
    static size_t Retidas();

protected:
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    CAposEspera();
    static CAposEspera& Instancia();
    void Retem(QObject* contexto, std::function<void()> f);
    void Liberta();

    std::deque<std::pair<QPointer<QObject>, std::function<void()>>> m_Retidas;
    QTimer m_Liberta;
    bool m_bLibertando = false;
};
