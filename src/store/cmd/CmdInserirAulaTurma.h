#pragma once

#include "store/cmd/CmdHorario.h"

class DiscAtrib;
class TurmaHorario;

// One assignment's lessons placed in a class over the span. An assignment of a subject group
// placed on its own leaves its group when the record is built (TabHora::SaiDoGrupo); the undo
// removes the lessons and puts the assignment back into the group.
class CCmdInserirAulaTurma : public CCmdHorario {
public:
    CCmdInserirAulaTurma(TabHora* tab, int dia, int hora, int numHoras, DiscAtrib* disc, TurmaHorario* turma);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    DiscAtrib* GetDiscAtrib() const { return m_pDisc; }
    TurmaHorario* GetTurma() const { return m_pTurma; }

private:
    TurmaHorario* m_pTurma = nullptr;
    DiscAtrib* m_pDisc = nullptr;
};
