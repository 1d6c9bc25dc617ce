#pragma once

#include "store/cmd/CmdHorario.h"

class TemHorario;

// A preference level cleared; the undo sets the level again, on occupied cells too.
class CCmdApagarHoraEscolhida : public CCmdHorario {
public:
    CCmdApagarHoraEscolhida(TabHora* tab, int dia, int hora, int numHoras, int nivel, TemHorario* horario,
                            CDocumentoHorario* doc);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    TemHorario* GetHorario() const { return m_pHorario; }
    int GetNivel() const { return m_nNivel; }

private:
    TemHorario* m_pHorario = nullptr;
    int m_nNivel = 0;
};
