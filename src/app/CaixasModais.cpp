/*
 * Records each modal window as the application shows it, with the event-loop depth at that moment,
 * and compares that depth with the current one when asked whether a box is still in progress. The
 * list is pruned only by that question.
 */
#include "app/CaixasModais.h"

#include <QApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>

CCaixasModais::CCaixasModais(QObject* parent) : QObject(parent) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CCaixasModais::~CCaixasModais() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool CCaixasModais::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* janela = static_cast<QWidget*>(watched);
        if (janela->isWindow() && janela->windowModality() != Qt::NonModal) {
            // exec() shows its box before it enters the box's loop: this is the caller's depth.
            const int nivel = QThread::currentThread()->loopLevel();
            // A box shown again keeps its single entry and takes the new depth.
            auto it = std::find_if(m_Caixas.begin(), m_Caixas.end(),
                                   [janela](const SCaixa& c) { return c.janela == janela; });
            if (it == m_Caixas.end())
                m_Caixas.push_back({janela, nivel});
            else
                it->nivel = nivel;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CCaixasModais::Ocupado() {
    const int nivel = QThread::currentThread()->loopLevel();
    // A box shown at depth 1 runs its loop at 2. Hidden by a click, it stays listed while a timer
    // asks at depth 2, and is dropped once the question comes at depth 1. A destroyed window is
    // dropped at once.
    std::erase_if(m_Caixas, [nivel](const SCaixa& c) {
        return !c.janela || (!c.janela->isVisible() && nivel <= c.nivel);
    });
    return QApplication::activeModalWidget() || !m_Caixas.empty();
}
