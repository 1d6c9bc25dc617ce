/*
 * Undo marks each shown hour of the span as forbidden again, then Termina clears the modified flag
 * if the document was clean when the record was built, moves the selection and redraws.
 */
#include "store/cmd/CmdApagarHoraProibida.h"

#include "model/TemHorario.h"
#include "store/TabHora.h"

CCmdApagarHoraProibida::CCmdApagarHoraProibida(TabHora* tab, int dia, int hora, int numHoras,
                                               TemHorario* horario, CDocumentoHorario* doc)
    : CCmdHorario(tab, dia, hora, numHoras), m_pHorario(horario) {
    GuardaDocumento(doc);
}

void CCmdApagarHoraProibida::Undo() {
    for (int h = m_nHora; h < m_nHora + m_nNumHoras; ++h) {
        if (IsHoraMostrada(h))
            m_pTabHora->MarcaProibicao(m_nDia, h, m_pHorario, true);
    }
    Termina();
}

void CCmdApagarHoraProibida::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pHorario);
}
