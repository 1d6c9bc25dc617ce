/*
 * Remembers the teacher, type and span of removed support lessons, so that Undo can insert them
 * again hour by hour.
 */
#include "store/cmd/CmdApagarAulaApoio.h"

#include "model/ProfessorHorario.h"
#include "store/TabHora.h"

CCmdApagarAulaApoio::CCmdApagarAulaApoio(TabHora* tab, int dia, int hora, int numHoras, int tipo,
                                         ProfessorHorario* professor, CDocumentoHorario* doc)
    : CCmdHorario(tab, dia, hora, numHoras), m_pProfessor(professor), m_nTipo(tipo) {
    GuardaDocumento(doc);
}

void CCmdApagarAulaApoio::Undo() {
    for (int h = m_nHora; h < m_nHora + m_nNumHoras; ++h) {
        // Hours that are not shown are skipped; the rest go back with the type they were removed
        // with.
        if (IsHoraMostrada(h))
            m_pTabHora->InsereAulaApoio(m_nDia, h, m_nTipo, m_pProfessor);
    }
    Termina();
}

void CCmdApagarAulaApoio::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pProfessor);
}
