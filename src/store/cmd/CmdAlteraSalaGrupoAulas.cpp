/*
 * Records a room change across the classes of a group and undoes it from the list of moved
 * lessons, not from the group's present members. The constructor saves each class document's flags
 * before setting them, and Undo gives them back once the lessons have moved.
 */
#include "store/cmd/CmdAlteraSalaGrupoAulas.h"

#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "store/DocumentoHorario.h"
#include "store/TabHora.h"
#include "store/cmd/CmdAlteraSalaAulaSimples.h"

#include <algorithm>

CCmdAlteraSalaGrupoAulas::CCmdAlteraSalaGrupoAulas(TabHora* tab, int dia, int hora, int numHoras,
                                                   GrupoDisc* grupo, SalaHorario* antiga, Movidas movidas)
    : CCmdHorario(tab, dia, hora, numHoras), m_pGrupo(grupo), m_Movidas(std::move(movidas)),
      m_pAntiga(antiga) {
    if (!grupo)
        return;
    for (DiscAtrib* membro : grupo->GetMembros()) {
        TurmaHorario* turma = membro->GetTurma();
        // Each class is taken once: for a second member of the same class the flags would be read
        // after being set below, and Undo would restore them as modified.
        if (!turma || std::find(m_Turmas.begin(), m_Turmas.end(), turma) != m_Turmas.end())
            continue;
        m_Turmas.push_back(turma);
        CDocumentoHorario* doc = tab->ShowHorarioTurma(turma);
        // A class without a document still gets an entry, with a null doc that Undo skips.
        m_Estados.push_back({doc, doc && doc->IsModified(), doc && doc->IsGrupoAlterado()});
        if (doc) {
            doc->SetModifiedFlag(true);
            doc->SetGrupoAlterado(true);
        }
    }
}

void CCmdAlteraSalaGrupoAulas::Undo() {
    for (const auto& [membro, h] : m_Movidas) {
        TurmaHorario* turma = membro->GetTurma();
        const auto* aula =
            turma ? dynamic_cast<const AulaTurma*>(turma->GetGrelha()->GetDia(m_nDia).GetAulaDisc(membro, h))
                  : nullptr;
        // A lesson no longer there, or already back in the old room, needs no move.
        if (aula && aula->GetSala() != m_pAntiga)
            CCmdAlteraSalaAulaSimples::MudaSala(turma, membro, aula->GetSala(), m_pAntiga, m_nDia, h);
    }
    for (const SEstado& estado : m_Estados) {
        if (!estado.doc)
            continue;
        estado.doc->RepoeModificado(estado.modificado);
        estado.doc->SetGrupoAlterado(estado.grupoAlterado);
        estado.doc->SelecionaHoraViews(m_nDia, m_nHora);
    }
    m_pTabHora->UpdateHorarioViews(nullptr);
}

void CCmdAlteraSalaGrupoAulas::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.push_back(m_pAntiga);
    horarios.insert(horarios.end(), m_Turmas.begin(), m_Turmas.end());
    for (const auto& [disc, hora] : m_Movidas)
        horarios.push_back(disc);
}
