/*
 * Takes back a switch of the fixed mark by switching it again for each hour of the cell.
 */
#include "timetable/CmdFixarAulas.h"

#include "model/TemHorario.h"
#include "store/TabHora.h"

CCmdFixarAulas::CCmdFixarAulas(TabHora* tab, int dia, int hora, int numHoras, TemHorario* horario,
                               CDocumentoHorario* doc)
    : CCmdHorario(tab, dia, hora, numHoras), m_pHorario(horario) {
    GuardaDocumento(doc);
}

void CCmdFixarAulas::Undo() {
    // The end is exclusive: two hours from hour 3 cover 3 and 4. Hours not shown are skipped.
    for (int h = m_nHora; h < m_nHora + m_nNumHoras; ++h) {
        if (IsHoraMostrada(h))
            m_pTabHora->FixaAula(m_nDia, h, m_pHorario);
    }
    Termina();
}

void CCmdFixarAulas::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pHorario);
}
