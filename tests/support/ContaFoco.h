#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <initializer_list>

// Counts the times the focus comes into the widgets it watches, as their own focus events tell,
// so that a test sees every change of the focus between them and not only where it ends.
class CContaFoco : public QObject {
public:
    explicit CContaFoco(std::initializer_list<QWidget*> vigiados) {
        for (QWidget* w : vigiados)
            w->installEventFilter(this);
    }
    int GetEntradas() const { return m_nEntradas; }

    // Lets the events that are waiting, and those they post, run: a fixed number of passes of the
    // event loop, never a stretch of time. Widgets that passed the focus back and forth without
    // the user would go on doing so through every pass.
    static void Assenta() {
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_nEntradas += event->type() == QEvent::FocusIn ? 1 : 0;
        return false;
    }

private:
    int m_nEntradas = 0;
};
