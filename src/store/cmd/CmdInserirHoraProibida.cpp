/*
 * The caller passes the list of hours it changed; Undo clears the marks on those that are shown
 * and leaves the rest to Termina.
 */
#include "store/cmd/CmdInserirHoraProibida.h"

#include "model/TemHorario.h"
#include "store/TabHora.h"

CCmdInserirHoraProibida::CCmdInserirHoraProibida(TabHora* tab, int dia, int hora, int numHoras,
                                                 TemHorario* horario, CDocumentoHorario* doc,
                                                 std::vector<int> horasAlteradas)
    : CCmdHorario(tab, dia, hora, numHoras), m_pHorario(horario),
      m_HorasAlteradas(std::move(horasAlteradas)) {
    GuardaDocumento(doc);
}

void CCmdInserirHoraProibida::Undo() {
    // For a span 2 to 4 where hour 3 was forbidden before, the list is 2 and 4, so hour 3 is not
    // touched.
    for (int h : m_HorasAlteradas) {
        if (IsHoraMostrada(h))
            m_pTabHora->LimpaProibicao(m_nDia, h, m_pHorario);
    }
    Termina();
}

void CCmdInserirHoraProibida::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pHorario);
}
