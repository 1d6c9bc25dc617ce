#pragma once

#include "store/cmd/CmdApagarAulaSimplesTurma.h"

#include <memory>

class GrupoDisc;

// A grouped assignment's lessons removed from its class alone, the assignment leaving its
// group. The undo places the lessons again and puts the assignment back into the group (made
// again when it is gone).
class CCmdApagarAulaGrupo : public CCmdHorario {
public:
    CCmdApagarAulaGrupo(TabHora* tab, int dia, int hora, int numHoras, DiscAtrib* disc, TurmaHorario* turma,
                        SalaHorario* sala, bool fixa, GrupoDisc* grupo);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

private:
    std::unique_ptr<CCmdApagarAulaSimplesTurma> m_pAula;
    DiscAtrib* m_pDisc = nullptr;
};
