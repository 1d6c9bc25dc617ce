#pragma once

#include "store/cmd/CmdHorario.h"

class SalaHorario;

// Hours of a room reserved with a text ("Ocupa a sala"); the undo removes the reservations.
class CCmdInserirSalaOcupada : public CCmdHorario {
public:
    CCmdInserirSalaOcupada(TabHora* tab, int dia, int hora, int numHoras, SalaHorario* sala,
                           CDocumentoHorario* doc);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    SalaHorario* GetSala() const { return m_pSala; }

private:
    SalaHorario* m_pSala = nullptr;
};
