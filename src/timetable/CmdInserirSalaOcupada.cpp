/*
 * Takes back the reservation of a room over a run of hours of one day, clearing the room's cell in
 * each hour that is shown.
 */
#include "timetable/CmdInserirSalaOcupada.h"

#include "model/SalaHorario.h"
#include "store/TabHora.h"

CCmdInserirSalaOcupada::CCmdInserirSalaOcupada(TabHora* tab, int dia, int hora, int numHoras,
                                               SalaHorario* sala, CDocumentoHorario* doc)
    : CCmdHorario(tab, dia, hora, numHoras), m_pSala(sala) {
    GuardaDocumento(doc);
}

void CCmdInserirSalaOcupada::Undo() {
    // The end is exclusive: m_nHora 3 with 2 hours covers hours 3 and 4.
    for (int h = m_nHora; h < m_nHora + m_nNumHoras; ++h) {
        if (IsHoraMostrada(h))
            m_pTabHora->ApagaAulaCelula(m_nDia, h, m_pSala);
    }
    Termina();
}

void CCmdInserirSalaOcupada::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pSala);
}
