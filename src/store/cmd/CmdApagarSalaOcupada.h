#pragma once

#include "store/cmd/CmdHorario.h"

class SalaHorario;

// Room reservations removed; the undo reserves the hours again with the text where the room is
// free.
class CCmdApagarSalaOcupada : public CCmdHorario {
public:
    CCmdApagarSalaOcupada(TabHora* tab, int dia, int hora, int numHoras, const QString& texto,
                          SalaHorario* sala, CDocumentoHorario* doc);
    void Undo() override;
    void Nomeados(std::vector<const TemHorario*>& horarios) const override;

    SalaHorario* GetSala() const { return m_pSala; }
    const QString& GetTexto() const { return m_sTexto; }

private:
    SalaHorario* m_pSala = nullptr;
    QString m_sTexto;
};
