// Window tests: acting on the modal dialog a command opens, and finding a dialog's controls by
// their numbers.
#pragma once

#include "support/VigiaCaixas.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

// Runs f on the modal dialog of type Dlg as soon as one is on the screen. Set up before the
// command that opens the dialog; the dialog is waited for up to the watch's bound (VigiaCaixas),
// after which the test fails saying which dialog never came. `tentativas` counts looks 10 ms
// apart: a wait it makes longer than the bound is kept.
template <class Dlg> void NoDialogo(std::function<void(Dlg*)> f, int tentativas = 0) {
    VigiaCaixas::Instancia().Atende(
        Dlg::staticMetaObject.className(), [](QWidget* w) { return qobject_cast<Dlg*>(w) != nullptr; },
        [f = std::move(f)](QWidget* w) { f(qobject_cast<Dlg*>(w)); },
        std::chrono::milliseconds(10) * tentativas);
}

// Runs f on the message box whose text begins with 'texto' (any box with an empty one) as soon as
// one is on the screen, as NoDialogo does.
inline void NaCaixa(const QString& texto, std::function<void(QMessageBox*)> f) {
    VigiaCaixas::Instancia().Atende(
        "QMessageBox \"" + texto.toStdString() + '"',
        [texto](QWidget* w) {
            auto* caixa = qobject_cast<QMessageBox*>(w);
            return caixa && caixa->text().startsWith(texto);
        },
        [f = std::move(f)](QWidget* w) { f(qobject_cast<QMessageBox*>(w)); });
}

// The control of type T named by its number.
template <class T> T* Controlo(QWidget* w, int id) {
    T* c = w->findChild<T*>(QString::number(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
}
