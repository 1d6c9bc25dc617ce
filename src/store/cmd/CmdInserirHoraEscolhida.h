#pragma once

#include "store/cmd/CmdHorario.h"

#include <utility>
#include <vector>

class TemHorario;

// Hours marked with a preference level. It keeps each hour the edit changed with the level it
// had before (0: none) and the undo gives only those hours their earlier level back.
class CCmdInserirHoraEscolhida : public CCmdHorario {
public:
    // alteradas: (hour, earlier level) of each hour the edit changed.
    CCmdInserirHoraEscolhida(TabHora* tab, int dia, int hora, int numHoras, TemHorario* horario,
                             CDocumentoHorario* doc, std::vector<std::pair<int, int>> alteradas);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    TemHorario* GetHorario() const { return m_pHorario; }
    const std::vector<std::pair<int, int>>& GetAlteradas() const { return m_Alteradas; }

private:
    TemHorario* m_pHorario = nullptr;
    std::vector<std::pair<int, int>> m_Alteradas;
};
