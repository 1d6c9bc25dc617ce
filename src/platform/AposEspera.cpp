#include "platform/AposEspera.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>

namespace {

// How deep this thread is in lock waits.
thread_local int tl_Espera = 0;

bool NoFioPrincipal() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Work handed to the main thread by other threads, under a lock of its own: everything a worker
// wrote before it let the lock go (the work itself, what it reaches on the worker's stack) is
// the main thread's once it has taken the lock.
struct SEntrada {
    std::mutex mutex;
    std::deque<std::pair<QPointer<QObject>, std::function<void()>>> trabalho;
};

SEntrada& Entrada() {
    static SEntrada entrada;
    return entrada;
}

// On the main thread: what the workers handed over, each as Executa runs it there.
void RecebeEntrada() {
    std::deque<std::pair<QPointer<QObject>, std::function<void()>>> recebido;
    {
        std::lock_guard lock(Entrada().mutex);
        recebido.swap(Entrada().trabalho);
    }
    for (auto& [contexto, f] : recebido)
        if (contexto)
            CAposEspera::Executa(contexto, std::move(f));
}

// Whether a modal window stands between the user and the window: the window system would not let
// it be closed now.
bool Bloqueada(const QWindow* janela) {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == janela || modal->isAncestorOf(janela))
        return false;
    return modal->modality() == Qt::ApplicationModal || janela->isAncestorOf(modal);
}

// How often a held close looks again whether its window is free.
constexpr int kVoltaFechoMs = 50;

// Asks again the close of a window that a wait held, once the window is free: no modal window
// blocks it (the box the waiting operation opens next, the lock's own, is answered first) and the
// thread is back at the depth of event loops the wait was at (that box's exec() has returned and
// the operation has gone on past it; a window closed under it would be pulled from under the
// code that asked the box).
void FechaLivre(const QPointer<QObject>& janela, int nivel) {
    if (!janela)
        return;
    const auto* janelaSistema = qobject_cast<const QWindow*>(janela.data());
    if ((janelaSistema && Bloqueada(janelaSistema)) || QThread::currentThread()->loopLevel() > nivel) {
        QTimer::singleShot(kVoltaFechoMs, janela.data(), [janela, nivel] { FechaLivre(janela, nivel); });
        return;
    }
    QMetaObject::invokeMethod(janela, "close");
}

} // namespace

void CAposEspera::Pausa() {
    // The user's input comes in too (the window system's closes come with it, see the class) and
    // is held or left by the filter; the sockets wait for the statement.
    Durante([] { QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers, 20); });
}

CAposEspera::CAposEspera() {
    // Released from a timer: the wait holds the timers, so it fires once the wait is over and the
    // event loop runs again.
    m_Liberta.setSingleShot(true);
    m_Liberta.setInterval(0);
    connect(&m_Liberta, &QTimer::timeout, this, &CAposEspera::Liberta);
}

CAposEspera& CAposEspera::Instancia() {
    // Made on the main thread, with the application, and gone with it.
    static QPointer<CAposEspera> instancia;
    if (!instancia) {
        instancia = new CAposEspera();
        if (QCoreApplication* app = QCoreApplication::instance()) {
            instancia->moveToThread(app->thread());
            instancia->setParent(app);
        }
    }
    return *instancia;
}

bool CAposEspera::EmEspera() {
    return tl_Espera > 0;
}

size_t CAposEspera::Retidas() {
    return Instancia().m_Retidas.size();
}

void CAposEspera::Durante(const std::function<void()>& processa) {
    if (!processa)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    CAposEspera& instancia = Instancia();
    if (app)
        app->installEventFilter(&instancia);
    ++tl_Espera;
    struct SRepoe {
        QCoreApplication* app;
        CAposEspera* instancia;
        ~SRepoe() {
            --tl_Espera;
            if (app && tl_Espera == 0)
                app->removeEventFilter(instancia);
        }
    } repoe{app, &instancia};
    processa();
}

bool CAposEspera::eventFilter(QObject* objecto, QEvent* evento) {
    if (!EmEspera())
        return false;
    switch (evento->type()) {
    case QEvent::Timer:
        // A timer not taken fires again at its next turn: after the wait.
        return true;
    case QEvent::Close:
        // A window's close, the window system's or the program's (a top-level window's comes to
        // its window first): the window is asked again once the wait is over and it is free.
        if (objecto->isWidgetType() || objecto->isWindowType()) {
            evento->ignore();
            Retem(objecto, [janela = QPointer<QObject>(objecto),
                            nivel = QThread::currentThread()->loopLevel()] { FechaLivre(janela, nivel); });
            return true;
        }
        return false;
    case QEvent::ShortcutOverride:
        // The window system asks the window first whether a key is its own before it looks for a
        // shortcut: taken, the key comes to the window as a key, held below, and its shortcut is
        // looked for when it is given again.
        if (objecto->isWindowType()) {
            evento->accept();
            return true;
        }
        return false;
    case QEvent::Shortcut:
        // No command runs inside the wait.
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        // What the user types goes to the window (and the text an input method makes to the
        // widget with the focus) after the wait, in its order; given again as the program's own
        // keys, a key is looked at for a shortcut then, and a box open by then blocks it as it
        // blocks the user.
        if ((objecto->isWindowType() && evento->spontaneous()) || evento->type() == QEvent::InputMethod) {
            RetemEvento(objecto, evento);
            return true;
        }
        return false;
    default:
        break;
    }
    // The pointer's clicks, moves and wheel over a window are left, as over a window a box
    // blocks: given after the wait they would land on whatever is under the pointer by then.
    return objecto->isWindowType() && evento->spontaneous() &&
           (evento->isPointerEvent() || evento->type() == QEvent::Leave);
}

void CAposEspera::RetemEvento(QObject* receptor, const QEvent* evento) {
    std::shared_ptr<QEvent> copia(evento->clone());
    Retem(receptor, [receptor, copia] { QCoreApplication::sendEvent(receptor, copia.get()); });
}

void CAposEspera::Executa(QObject* contexto, std::function<void()> f) {
    if (!contexto || !f)
        return;
    if (QThread::currentThread() != contexto->thread()) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && contexto->thread() == app->thread()) {
            {
                std::lock_guard lock(Entrada().mutex);
                Entrada().trabalho.emplace_back(contexto, std::move(f));
            }
            QMetaObject::invokeMethod(app, &RecebeEntrada, Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(
            contexto, [contexto, f = std::move(f)]() mutable { Executa(contexto, std::move(f)); },
            Qt::QueuedConnection);
        return;
    }
    if (NoFioPrincipal()) {
        CAposEspera& instancia = Instancia();
        if (EmEspera() || !instancia.m_Retidas.empty() || instancia.m_bLibertando) {
            instancia.Retem(contexto, std::move(f));
            return;
        }
    }
    f();
}

void CAposEspera::ExecutaEEspera(const std::function<void()>& f) {
    if (!f)
        return;
    if (NoFioPrincipal() || !QCoreApplication::instance()) {
        f();
        return;
    }
    std::promise<void> feito;
    std::future<void> fim = feito.get_future();
    Executa(QCoreApplication::instance(), [&f, &feito] {
        try {
            f();
            feito.set_value();
        } catch (...) {
            feito.set_exception(std::current_exception());
        }
    });
    fim.get();
}

void CAposEspera::Retem(QObject* contexto, std::function<void()> f) {
    m_Retidas.emplace_back(contexto, std::move(f));
    if (!m_bLibertando && !m_Liberta.isActive())
        m_Liberta.start();
}

void CAposEspera::Liberta() {
    // A held item that opens a box lets the event loop run inside it: the items after it wait for
    // it, in their order.
    if (m_bLibertando)
        return;
    if (EmEspera()) {
        m_Liberta.start();
        return;
    }
    m_bLibertando = true;
    struct SFim {
        CAposEspera* a;
        ~SFim() { a->m_bLibertando = false; }
    } fim{this};
    while (!m_Retidas.empty()) {
        // Work held again by a wait of the item before it waits for the next turn.
        if (EmEspera())
            break;
        auto [contexto, f] = std::move(m_Retidas.front());
        m_Retidas.pop_front();
        if (contexto)
            f();
    }
}
