// What the window system asks of the program's windows, handed to Qt as a platform plugin hands it
// (queued: delivered at the event loop's next turn, as an X server's events are): a title bar's
// close (WM_DELETE_WINDOW), a key typed, a click. The tests run offscreen, where no window
// manager sends them. Qt's own interface for its platform plugins (QPA).
#pragma once

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

using EntregaSistema = QWindowSystemInterface::AsynchronousDelivery;

// The close a title bar's button asks of the window.
inline void PedeFechoDoSistema(QWidget* janela) {
    QWindowSystemInterface::handleCloseEvent<EntregaSistema>(janela->window()->windowHandle());
}

// A key pressed and let go over the window that holds the widget (to its widget with the focus).
inline void TeclaDoSistema(QWidget* janela, Qt::Key tecla,
                           Qt::KeyboardModifiers modificadores = Qt::NoModifier,
                           const QString& texto = QString()) {
    QWindow* w = janela->window()->windowHandle();
    QWindowSystemInterface::handleKeyEvent<EntregaSistema>(w, QEvent::KeyPress, tecla, modificadores, texto);
    QWindowSystemInterface::handleKeyEvent<EntregaSistema>(w, QEvent::KeyRelease, tecla, modificadores,
                                                           texto);
}

// A click of the left button at the widget's centre.
inline void CliqueDoSistema(QWidget* alvo) {
    QWidget* janela = alvo->window();
    const QPointF local = alvo->mapTo(janela, alvo->rect().center());
    const QPointF global = janela->mapToGlobal(local);
    QWindow* w = janela->windowHandle();
    QWindowSystemInterface::handleMouseEvent<EntregaSistema>(w, local, global, Qt::LeftButton, Qt::LeftButton,
                                                             QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<EntregaSistema>(w, local, global, Qt::NoButton, Qt::LeftButton,
                                                             QEvent::MouseButtonRelease);
}
