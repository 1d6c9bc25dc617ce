// Window tests: acting on the modal dialog a command opens, and finding a dialog's controls by
// their numbers.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

// Runs f on the modal dialog of type Dlg once it is on the screen (looked for every 10 ms, up to
// `tentativas` times).
template <class Dlg> void NoDialogo(std::function<void(Dlg*)> f, int tentativas = 200) {
    QTimer::singleShot(10, [f, tentativas] {
        auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
        if (!dlg && tentativas > 0) {
            NoDialogo<Dlg>(f, tentativas - 1);
            return;
        }
        ASSERT_NE(dlg, nullptr);
        f(dlg);
    });
}

// The control of type T named by its number.
template <class T> T* Controlo(QWidget* w, int id) {
    T* c = w->findChild<T*>(QString::number(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
}
