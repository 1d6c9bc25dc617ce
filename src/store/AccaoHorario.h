#pragma once

#include <memory>
#include <vector>

class CCmdHorario;
class TabHora;

// One user action on the timetables (a drag, a command over a selection, a move of lessons) is
// one undo step. While an action lives, the records that the lesson operations and the windows
// push through the store wait in it; when it ends they go to the frame's undo stack as one record
// (CCmdAccaoHorario; a lone record goes as it is), so that one "A&nular" takes back every change
// of the action and leaves each document's modified flag as it was before it. Actions nest: an
// inner one hands its records to the outer one, and only the outermost reaches the frame. When
// the frame's stack is emptied meanwhile (LimpaCmdHorario), the records point into what was
// dropped and the action drops them too.
class CAccaoHorario {
public:
    // Null store: an action that keeps nothing.
    explicit CAccaoHorario(TabHora* tab);
    ~CAccaoHorario();
    CAccaoHorario(const CAccaoHorario&) = delete;
    CAccaoHorario& operator=(const CAccaoHorario&) = delete;

    // Takes back, newest first, what was done inside this action so far and drops its records;
    // every timetable window is redrawn. For an action the user refused half-way.
    void Anula();

private:
    TabHora* m_pTabHora = nullptr;
    std::vector<std::unique_ptr<CCmdHorario>> m_Registos;
    std::vector<std::unique_ptr<CCmdHorario>>* m_pAnterior = nullptr;
    int m_nLimpezas = 0;
};
