#pragma once

#include <QString>

#include <vector>

class AulaTurma;
class CLink;
class DiscAtrib;
class SalaHorario;
class TabHora;
class TSala;
class TurmaHorario;

// What the room dialog of a class window does, without its window: the length of the run it
// works on, the rooms it offers for a lesson and the change of room with its undo record.
class CMudaSala {
public:
    // The run length asked for, cut to the longest block in its own room that a lesson of the
    // first cell has from that hour; at least 1.
    static int DuracaoBloco(const TurmaHorario* turma, int dia, int hora, int n);

    // The rooms offered for the lesson at (dia, hora .. hora + n - 1), in the solution's order:
    // active in the term, with no prohibition row in the run, and either without another lesson
    // in the database's rows of the run (and, when it has none, not edited by another user) or
    // free in memory for the whole run. The lesson's own room is always offered, last when the
    // test left it out.
    static std::vector<SalaHorario*> SalasOferecidas(TabHora* tab, CLink* link, const TurmaHorario* turma,
                                                     const AulaTurma* aula, int dia, int hora, int n);

    // The room type the assignment's subject requires for its lesson type; none for types
    // outside 1 to 8.
    static TSala* GetTipoSala(const DiscAtrib* disc);

    // Moves the lesson's run to room nova (none: no room). An assignment of a same-room group asks
    // whether the whole group changes; No takes it out of its group first. Pushes the undo record
    // and redraws the timetable windows.
    static void Executa(TabHora* tab, TurmaHorario* turma, const AulaTurma* aula, SalaHorario* nova, int dia,
                        int hora, int n);
};
