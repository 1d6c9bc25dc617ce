/*
 * Building the record takes the assignment out of its subject group but places no lesson itself.
 * Undo removes the assignment's lessons from the span, clears the modified flag if the document
 * was clean, and puts the group back.
 */
#include "store/cmd/CmdInserirAulaTurma.h"

#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"
#include "store/DocumentoHorario.h"
#include "store/TabHora.h"

CCmdInserirAulaTurma::CCmdInserirAulaTurma(TabHora* tab, int dia, int hora, int numHoras, DiscAtrib* disc,
                                           TurmaHorario* turma)
    : CCmdHorario(tab, dia, hora, numHoras), m_pTurma(turma), m_pDisc(disc) {
    // The modified state is read before the assignment leaves its group, so that step cannot
    // affect what is kept.
    GuardaDocumento(tab->ShowHorarioTurma(turma));
    SaiDoGrupo(tab->GetGrupoDisc(disc), disc);
}

void CCmdInserirAulaTurma::Undo() {
    for (int h = m_nHora; h < m_nHora + m_nNumHoras; ++h) {
        if (!IsHoraMostrada(h))
            continue;
        // An hour that no longer holds the lesson is passed over.
        if (Aula* aula = m_pTurma->GetGrelha()->GetDia(m_nDia).GetAulaDisc(m_pDisc, h))
            m_pTabHora->RetiraAulaSelecao(aula, m_nDia, h, m_pTurma);
    }
    if (m_pDoc && !m_bModificado)
        m_pDoc->RepoeModificado(false);
    RepoeGrupo();
    m_pTabHora->UpdateHorarioViews(nullptr);
    if (m_pDoc)
        m_pDoc->SelecionaHoraViews(m_nDia, m_nHora);
}

void CCmdInserirAulaTurma::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.insert(horarios.end(), {m_pTurma, m_pDisc});
}
