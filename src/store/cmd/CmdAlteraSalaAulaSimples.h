#pragma once

#include "store/cmd/CmdHorario.h"

class DiscAtrib;
class SalaHorario;
class TurmaHorario;

// The room of one assignment's lessons in a class changed over the span (the change is already
// made). The undo moves each lesson back from the room it has now to the old room. An assignment
// of a same-room group changed alone leaves its group (the record takes it out, given the group
// and the assignment), and the undo puts it back.
class CCmdAlteraSalaAulaSimples : public CCmdHorario {
public:
    CCmdAlteraSalaAulaSimples(TabHora* tab, int dia, int hora, int numHoras, DiscAtrib* disc,
                              TurmaHorario* turma, SalaHorario* antiga, GrupoDisc* grupoDeixado = nullptr,
                              DiscAtrib* discDoGrupo = nullptr);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    // Moves the assignment's lesson of the class at (dia, hora) from room antiga to nova (either
    // may be none): the class, the assignment, its teachers and both rooms. False when the hour
    // holds no lesson of the assignment in room antiga.
    static bool MudaSala(TurmaHorario* turma, DiscAtrib* disc, SalaHorario* antiga, SalaHorario* nova,
                         int dia, int hora);
    // The assignment's lesson of the class back from its current room to antiga, every shown hour
    // of the record's span.
    static void RepoeSala(const CCmdHorario& cmd, TurmaHorario* turma, DiscAtrib* disc, SalaHorario* antiga);

private:
    TurmaHorario* m_pTurma = nullptr;
    DiscAtrib* m_pDisc = nullptr;
    SalaHorario* m_pAntiga = nullptr;
};
