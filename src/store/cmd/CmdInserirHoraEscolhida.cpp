/*
 * The caller hands over the changed hours with their earlier levels, and Undo works from that list
 * instead of the span, which serves only for the selection in Termina.
 */
#include "store/cmd/CmdInserirHoraEscolhida.h"

#include "model/TemHorario.h"
#include "store/TabHora.h"

CCmdInserirHoraEscolhida::CCmdInserirHoraEscolhida(TabHora* tab, int dia, int hora, int numHoras,
                                                   TemHorario* horario, CDocumentoHorario* doc,
                                                   std::vector<std::pair<int, int>> alteradas)
    : CCmdHorario(tab, dia, hora, numHoras), m_pHorario(horario), m_Alteradas(std::move(alteradas)) {
    GuardaDocumento(doc);
}

void CCmdInserirHoraEscolhida::Undo() {
    for (const auto& [h, anterior] : m_Alteradas) {
        if (!IsHoraMostrada(h))
            continue;
        // With pairs (3, 2) and (4, 0), hour 3 gets level 2 back and hour 4 is cleared, since 0
        // means it had no level.
        if (anterior > 0)
            m_pTabHora->MarcaEscolha(m_nDia, h, anterior, m_pHorario, true);
        else
            m_pTabHora->LimpaEscolha(m_nDia, h, m_pHorario);
    }
    Termina();
}

void CCmdInserirHoraEscolhida::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pHorario);
}
