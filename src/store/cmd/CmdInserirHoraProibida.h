#pragma once

#include "store/cmd/CmdHorario.h"

#include <vector>

class TemHorario;

// Hours marked forbidden. It keeps the hours the edit actually changed (they were not forbidden
// before) and the undo clears only those: an hour that was forbidden already stays forbidden.
class CCmdInserirHoraProibida : public CCmdHorario {
public:
    CCmdInserirHoraProibida(TabHora* tab, int dia, int hora, int numHoras, TemHorario* horario,
                            CDocumentoHorario* doc, std::vector<int> horasAlteradas);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    TemHorario* GetHorario() const { return m_pHorario; }
    const std::vector<int>& GetHorasAlteradas() const { return m_HorasAlteradas; }

private:
    TemHorario* m_pHorario = nullptr;
    std::vector<int> m_HorasAlteradas;
};
