/*
 * Undo writes the kept text back on each shown hour of the span, one hour at a time, and ends with
 * Termina, which relies on the modified state that the constructor noted through GuardaDocumento.
 */
#include "store/cmd/CmdApagarSalaOcupada.h"

#include "model/SalaHorario.h"
#include "store/TabHora.h"

CCmdApagarSalaOcupada::CCmdApagarSalaOcupada(TabHora* tab, int dia, int hora, int numHoras,
                                             const QString& texto, SalaHorario* sala, CDocumentoHorario* doc)
    : CCmdHorario(tab, dia, hora, numHoras), m_pSala(sala), m_sTexto(texto) {
    GuardaDocumento(doc);
}

void CCmdApagarSalaOcupada::Undo() {
    for (int h = m_nHora; h < m_nHora + m_nNumHoras; ++h) {
        if (IsHoraMostrada(h))
            m_pTabHora->ObservacaoHora(m_nDia, h, m_sTexto, m_pSala);
    }
    Termina();
}

void CCmdApagarSalaOcupada::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pSala);
}
