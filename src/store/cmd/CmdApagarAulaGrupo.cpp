/*
 * Wraps the record of a plain lesson removal and adds the group the assignment left, undoing the
 * lessons first and the group after.
 */
#include "store/cmd/CmdApagarAulaGrupo.h"

#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "store/TabHora.h"

CCmdApagarAulaGrupo::CCmdApagarAulaGrupo(TabHora* tab, int dia, int hora, int numHoras, DiscAtrib* disc,
                                         TurmaHorario* turma, SalaHorario* sala, bool fixa, GrupoDisc* grupo)
    : CCmdHorario(tab, dia, hora, numHoras), m_pAula(std::make_unique<CCmdApagarAulaSimplesTurma>(
                                                 tab, dia, hora, numHoras, disc, turma, sala, fixa)),
      m_pDisc(disc) {
    // Document and flag are taken from the inner record, so both records agree on the state before
    // the removal.
    m_pDoc = m_pAula->GetDocumento();
    m_bModificado = m_pAula->IsModificado();
    GuardaGrupo(grupo, disc);
}

void CCmdApagarAulaGrupo::Undo() {
    m_pAula->Undo();
    RepoeGrupo();
    // Refreshed last, once the group is back.
    m_pTabHora->UpdateHorarioViews(nullptr);
}

void CCmdApagarAulaGrupo::Nomeados(std::vector<const TemHorario*>& horarios) const {
    if (m_pAula)
        m_pAula->Nomeados(horarios);
    horarios.push_back(m_pDisc);
}
