#pragma once

#include "store/cmd/CmdHorario.h"

class TemHorario;

// The fixed mark of a class cell's lessons switched; the undo switches it back.
class CCmdFixarAulas : public CCmdHorario {
public:
    CCmdFixarAulas(TabHora* tab, int dia, int hora, int numHoras, TemHorario* horario,
                   CDocumentoHorario* doc = nullptr);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    TemHorario* GetHorario() const { return m_pHorario; }

private:
    TemHorario* m_pHorario = nullptr;
};
