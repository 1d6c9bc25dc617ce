#include "platform/AposEspera.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <deque>
#include <exception>
#include <future>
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

} // namespace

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
        if (objecto->isWidgetType()) {
            // The window is asked again once the wait is over.
            evento->ignore();
            Retem(objecto, [janela = QPointer<QObject>(objecto)] {
                if (janela)
                    QMetaObject::invokeMethod(janela, "close");
            });
            return true;
        }
        return false;
    default:
        return false;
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
