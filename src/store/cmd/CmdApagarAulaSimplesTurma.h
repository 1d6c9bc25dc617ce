#pragma once

#include "store/cmd/CmdHorario.h"

class DiscAtrib;
class SalaHorario;
class TurmaHorario;

// One assignment's lessons removed from a class over the span; the undo places them again in the
// class, the assignment, its teachers and the room, fixed again when they were.
class CCmdApagarAulaSimplesTurma : public CCmdHorario {
public:
    CCmdApagarAulaSimplesTurma(TabHora* tab, int dia, int hora, int numHoras, DiscAtrib* disc,
                               TurmaHorario* turma, SalaHorario* sala, bool fixa);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    DiscAtrib* GetDiscAtrib() const { return m_pDisc; }
    TurmaHorario* GetTurma() const { return m_pTurma; }
    SalaHorario* GetSala() const { return m_pSala; }
    bool IsFixa() const { return m_bFixa; }

private:
    TurmaHorario* m_pTurma = nullptr;
    SalaHorario* m_pSala = nullptr;
    DiscAtrib* m_pDisc = nullptr;
    bool m_bFixa = false;
};
