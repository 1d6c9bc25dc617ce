/*
 * Remembers the class, room, assignment and fixed mark of removed lessons; Undo fills the span
 * again and then restores the marks.
 */
#include "store/cmd/CmdApagarAulaSimplesTurma.h"

#include "model/DiscAtrib.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

CCmdApagarAulaSimplesTurma::CCmdApagarAulaSimplesTurma(TabHora* tab, int dia, int hora, int numHoras,
                                                       DiscAtrib* disc, TurmaHorario* turma,
                                                       SalaHorario* sala, bool fixa)
    : CCmdHorario(tab, dia, hora, numHoras), m_pTurma(turma), m_pSala(sala), m_pDisc(disc), m_bFixa(fixa) {
    GuardaDocumento(tab->ShowHorarioTurma(turma));
}

void CCmdApagarAulaSimplesTurma::Undo() {
    // The lessons must be in place before the loop below marks their cells as fixed.
    m_pTabHora->PreencheHoras(m_pTurma, m_pDisc, m_pSala, m_nDia, m_nHora, m_nNumHoras);
    if (m_bFixa) {
        // The mark is switched, so a cell already fixed is left as it is.
        for (int h = m_nHora; h < m_nHora + m_nNumHoras; ++h) {
            // One flag covers the whole span, so with hour 3 and length 2 both 3 and 4 are marked,
            // unless an hour is not shown.
            if (IsHoraMostrada(h) && !m_pTabHora->IsAulaFixa(m_pTurma, m_nDia, h))
                m_pTabHora->FixaAula(m_nDia, h, m_pTurma);
        }
    }
    Termina();
}

void CCmdApagarAulaSimplesTurma::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.insert(horarios.end(), {m_pTurma, m_pSala, m_pDisc});
}
