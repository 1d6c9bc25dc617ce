#pragma once

#include <memory>
#include <vector>

class CCmdHorario;
class TabHora;
class TemHorario;

// One user action on the timetables (a drag, a command over a selection, a move of lessons) is
// one undo step. While an action lives, the records that the lesson operations and the windows
// push through the store wait in it; when it ends they go to the frame's undo stack as one record
// (CCmdAccaoHorario; a lone record goes as it is), so that one "A&nular" takes back every change
// of the action and leaves each document's modified flag as it was before it. Actions nest: an
// inner one hands its records to the outer one, and only the outermost reaches the frame. When
// the frame's stack is emptied meanwhile (LimpaCmdHorario), the records point into what was
// dropped and the action drops them too.
//
// An operation that a later step may refuse after earlier steps changed the timetables (an
// insertion over lessons it deleted, a move) is a refusable action: unless it is concluded, its
// end takes back what it did (Anula), so that a refusal leaves the timetables, the windows' flags
// and the timetables' save marks as it found them.
class CAccaoHorario {
public:
    // Null store: an action that keeps nothing.
    explicit CAccaoHorario(TabHora* tab);
    struct Recusavel {};
    CAccaoHorario(TabHora* tab, Recusavel);
    ~CAccaoHorario();
    CAccaoHorario(const CAccaoHorario&) = delete;
    CAccaoHorario& operator=(const CAccaoHorario&) = delete;

    // Takes back, newest first, what was done inside this action so far and drops its records;
    // every timetable window is redrawn. For an action the user refused half-way.
    void Anula();
    // A refusable action went through: its end hands its records on.
    void Conclui() { m_bConcluida = true; }

private:
    // What a timetable's save would write besides its cells: changed since its output, and the
    // mark that makes its save write its legend row.
    struct SMarcas {
        TemHorario* horario;
        bool alterado;
        bool gravar;
    };
    void GuardaMarcas();
    void RepoeMarcas();

    TabHora* m_pTabHora = nullptr;
    std::vector<std::unique_ptr<CCmdHorario>> m_Registos;
    std::vector<std::unique_ptr<CCmdHorario>>* m_pAnterior = nullptr;
    int m_nLimpezas = 0;
    bool m_bRecusavel = false;
    bool m_bConcluida = false;
    std::vector<SMarcas> m_Marcas;
};
