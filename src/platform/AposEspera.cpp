#include "platform/AposEspera.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScopedValueRollback>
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
// the user reach it now.
bool Bloqueada(const QWindow* janela) {
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == janela || modal->isAncestorOf(janela))
        return false;
    return modal->modality() == Qt::ApplicationModal || janela->isAncestorOf(modal);
}

// How often held input looks again whether its window is free.
constexpr int kVoltaEntradaMs = 50;
// How many times a key looks again whether its window is active (a second in all).
constexpr int kVoltasActivacao = 20;

// Whether the user's input a wait held can be given now: no modal window blocks the window it was
// given to (the box the waiting operation opens next, the lock's own, is answered first) and the
// thread is back at the depth of event loops the wait was at (that box's exec() has returned and
// the operation has gone on past it: a window closed under it would be pulled from under the code
// that asked the box). A widget the program closed has no window of its own to look at.
bool Livre(const QWindow* janela, int nivel) {
    if (CAposEspera::EmEspera() || QThread::currentThread()->loopLevel() > nivel)
        return false;
    return !janela || !Bloqueada(janela);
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
    m_VoltaEntrada.setSingleShot(true);
    m_VoltaEntrada.setInterval(kVoltaEntradaMs);
    connect(&m_VoltaEntrada, &QTimer::timeout, this, &CAposEspera::DaEntradas);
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
    const CAposEspera& instancia = Instancia();
    return instancia.m_Retidas.size() + instancia.m_Entradas.size();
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
            RetemEntrada(objecto, qobject_cast<QWindow*>(objecto), nullptr, false,
                         [objecto] { QMetaObject::invokeMethod(objecto, "close"); });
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
        // widget with the focus) once the wait is over and the window is free, in its order: a box
        // the wait ends with is answered first, as the user answers it before he can type into the
        // window again. Given again as the program's own keys, a key is looked at for a shortcut
        // then (a menu's accelerator opens its menu, and the next key picks the command).
        if ((objecto->isWindowType() && evento->spontaneous()) || evento->type() == QEvent::InputMethod) {
            std::shared_ptr<QEvent> copia(evento->clone());
            QWindow* janela =
                objecto->isWindowType() ? static_cast<QWindow*>(objecto) : QGuiApplication::focusWindow();
            // The part of the window the user typed into: the window's focus object now (the text
            // of an input method comes to it).
            QObject* foco = objecto->isWindowType() ? janela->focusObject() : objecto;
            RetemEntrada(objecto, janela, foco, true,
                         [objecto, copia] { QCoreApplication::sendEvent(objecto, copia.get()); });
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

void CAposEspera::SetRepoeFoco(std::function<bool(QObject* foco)> repoe) {
    Instancia().m_RepoeFoco = std::move(repoe);
}

bool CAposEspera::RepoeFoco(const SEntrada& entrada) const {
    if (!entrada.comFoco)
        return true;
    if (!entrada.foco)
        return false;
    return !m_RepoeFoco || m_RepoeFoco(entrada.foco);
}

void CAposEspera::RetemEntrada(QObject* destino, QWindow* janela, QObject* foco, bool activa,
                               std::function<void()> entrega) {
    SEntrada entrada;
    entrada.destino = destino;
    entrada.janela = janela;
    entrada.foco = foco;
    entrada.comFoco = foco != nullptr;
    entrada.nivel = QThread::currentThread()->loopLevel();
    entrada.activa = activa;
    entrada.entrega = std::move(entrega);
    // In its turn with the rest of what was held; from there, in its order with the rest of the
    // user's input, once its window is free. The program's own work goes on meanwhile: a worker
    // waiting for its answer is never left waiting for a box the user has not answered yet.
    Retem(destino, [this, entrada = std::move(entrada)]() mutable {
        m_Entradas.push_back(std::move(entrada));
        DaEntradas();
    });
}

void CAposEspera::DaEntradas() {
    // An item that opens a box lets the event loop run inside it: the items after it wait for it.
    if (m_bDandoEntradas)
        return;
    const QScopedValueRollback<bool> dando(m_bDandoEntradas, true);
    while (!m_Entradas.empty()) {
        SEntrada& proxima = m_Entradas.front();
        if (proxima.destino && !Livre(proxima.janela, proxima.nivel)) {
            m_VoltaEntrada.start();
            return;
        }
        // A key goes to the window the user typed it in, active again as it was then (the window
        // system gives it back once the box has gone, or is asked to): the window's shortcuts
        // and its menus' accelerators answer only there. A window that does not come back in a
        // moment takes the keys all the same, as the program's own, never later when the user
        // returns to it; a window no longer shown takes none.
        if (proxima.destino && proxima.activa && proxima.janela && proxima.janela->isVisible() &&
            QGuiApplication::focusWindow() != proxima.janela && proxima.voltas < kVoltasActivacao) {
            if (proxima.voltas++ == 0)
                proxima.janela->requestActivate();
            m_VoltaEntrada.start();
            return;
        }
        SEntrada entrada = std::move(proxima);
        m_Entradas.pop_front();
        // A key typed into a part of the window that is gone (a tab the wait's operation closed)
        // goes nowhere: the window would give it to whatever has its focus now (another tab).
        if (entrada.destino && (!entrada.activa || (entrada.janela && entrada.janela->isVisible())) &&
            RepoeFoco(entrada))
            entrada.entrega();
    }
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
    const QScopedValueRollback<bool> libertando(m_bLibertando, true);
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
