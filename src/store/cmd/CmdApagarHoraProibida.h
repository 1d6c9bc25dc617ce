#pragma once

#include "store/cmd/CmdHorario.h"

class TemHorario;

// Forbidden marks cleared; the undo forbids the hours again, even where a lesson came meanwhile.
class CCmdApagarHoraProibida : public CCmdHorario {
public:
    CCmdApagarHoraProibida(TabHora* tab, int dia, int hora, int numHoras, TemHorario* horario,
                           CDocumentoHorario* doc);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    TemHorario* GetHorario() const { return m_pHorario; }

private:
    TemHorario* m_pHorario = nullptr;
};
