/*
 * Keeps what is needed to take back support lessons placed in a run of hours of one day, and does
 * so in Undo.
 */
#include "timetable/CmdInserirAulaApoio.h"

#include "model/ProfessorHorario.h"
#include "store/TabHora.h"

CCmdInserirAulaApoio::CCmdInserirAulaApoio(TabHora* tab, int dia, int hora, int numHoras,
                                           ProfessorHorario* professor, CDocumentoHorario* doc,
                                           std::vector<int> tiposAnteriores)
    : CCmdHorario(tab, dia, hora, numHoras), m_pProfessor(professor),
      m_TiposAnteriores(std::move(tiposAnteriores)) {
    GuardaDocumento(doc);
}

void CCmdInserirAulaApoio::Undo() {
    for (int i = 0; i < m_nNumHoras; ++i) {
        const int h = m_nHora + i;
        if (!IsHoraMostrada(h))
            continue;
        m_pTabHora->RetiraAulaCelula(m_nDia, h, m_pProfessor);
        // The list may be shorter than the run, or empty; hours past its end count as 0 and get
        // nothing back. With m_nHora 3 and kinds {2, 0}, hour 3 gets kind 2 again and hour 4 only
        // loses its lesson.
        const int anterior = i < static_cast<int>(m_TiposAnteriores.size()) ? m_TiposAnteriores[i] : 0;
        if (anterior > 0)
            m_pTabHora->InsereAulaApoio(m_nDia, h, anterior, m_pProfessor);
    }
    Termina();
}

void CCmdInserirAulaApoio::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pProfessor);
}
