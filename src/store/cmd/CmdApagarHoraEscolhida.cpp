#include "store/cmd/CmdApagarHoraEscolhida.h"

#include "model/TemHorario.h"
#include "store/TabHora.h"

CCmdApagarHoraEscolhida::CCmdApagarHoraEscolhida(TabHora* tab, int dia, int hora, int numHoras, int nivel,
                                                 TemHorario* horario, CDocumentoHorario* doc)
    : CCmdHorario(tab, dia, hora, numHoras), m_pHorario(horario), m_nNivel(nivel) {
    GuardaDocumento(doc);
}

void CCmdApagarHoraEscolhida::Undo() {
    // Forced: "A&pagar preferências" clears occupied cells as well, and its undo must give them
    // their levels back.
    for (int h = m_nHora; h < m_nHora + m_nNumHoras; ++h) {
        if (IsHoraMostrada(h))
            m_pTabHora->MarcaEscolha(m_nDia, h, m_nNivel, m_pHorario, true);
    }
    Termina();
}

void CCmdApagarHoraEscolhida::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pHorario);
}
