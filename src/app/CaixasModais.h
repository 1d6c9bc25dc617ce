#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

// Whether the user is in the middle of a box: a modal window is on the screen, or one was just
// answered and its exec() has not returned yet. Between the click that hides a box and the return
// of its exec() the box's own loop still runs this thread's timers, with no modal window left on
// the screen; a box opened there would open inside the answered one, before the code that asked
// it has gone on. Work that must open its box after the user's (a warning that arrives meanwhile)
// waits while Ocupado() says so. It watches the whole application from its construction.
class CCaixasModais : public QObject {
public:
    explicit CCaixasModais(QObject* parent = nullptr);
    ~CCaixasModais() override;

    bool Ocupado();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A modal window shown, and the depth of event loops it was shown at: its exec() runs one level
    // deeper, and has returned once the thread is back at this depth.
    struct SCaixa {
        QPointer<QWidget> janela;
        int nivel = 0;
    };
    std::vector<SCaixa> m_Caixas;
};
