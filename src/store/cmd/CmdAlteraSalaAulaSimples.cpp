/*
 * Moves a lesson between rooms one hour at a time, keeping class, assignment and rooms in step,
 * and undoes such a change over a span. Undo goes through RepoeSala, which calls MudaSala for each
 * hour that needs it, then restores the group and the document's flag.
 */
#include "store/cmd/CmdAlteraSalaAulaSimples.h"

#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "store/DocumentoHorario.h"
#include "store/TabHora.h"

#include <algorithm>

CCmdAlteraSalaAulaSimples::CCmdAlteraSalaAulaSimples(TabHora* tab, int dia, int hora, int numHoras,
                                                     DiscAtrib* disc, TurmaHorario* turma,
                                                     SalaHorario* antiga, GrupoDisc* grupoDeixado,
                                                     DiscAtrib* discDoGrupo)
    : CCmdHorario(tab, dia, hora, numHoras), m_pTurma(turma), m_pDisc(disc), m_pAntiga(antiga) {
    // The document is stored before it is marked modified, because Undo relies on m_bModificado
    // telling the state before the change.
    GuardaDocumento(turma ? tab->ShowHorarioTurma(turma) : nullptr);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
    if (grupoDeixado)
        SaiDoGrupo(grupoDeixado, discDoGrupo);
}

bool CCmdAlteraSalaAulaSimples::MudaSala(TurmaHorario* turma, DiscAtrib* disc, SalaHorario* antiga,
                                         SalaHorario* nova, int dia, int hora) {
    if (!turma || !disc)
        return false;
    const auto aulas = turma->GetAulasDisc(disc, dia, hora);
    // Checked before anything is altered, so a false result leaves all sides untouched. A null
    // antiga matches a lesson without a room.
    if (!aulas || std::none_of(aulas->begin(), aulas->end(), [antiga](const Aula* aula) {
            const auto* aulaTurma = dynamic_cast<const AulaTurma*>(aula);
            return aulaTurma && aulaTurma->GetSala() == antiga;
        }))
        return false;
    if (antiga)
        antiga->RemoveAulasDisc(dia, hora, 1, disc);
    turma->ChangeSala(disc, antiga, nova, dia, hora, 1);
    disc->ChangeSala(antiga, nova, dia, hora, 1);
    if (nova)
        nova->InsertAulas(turma, disc, dia, hora, 1);
    return true;
}

void CCmdAlteraSalaAulaSimples::RepoeSala(const CCmdHorario& cmd, TurmaHorario* turma, DiscAtrib* disc,
                                          SalaHorario* antiga) {
    // Hour 3 with a span of 2 visits 3 and 4.
    for (int h = cmd.GetHora(); h < cmd.GetHora() + cmd.GetNumHoras(); ++h) {
        if (!cmd.IsHoraMostrada(h) || !turma || !disc)
            continue;
        const auto* aula =
            dynamic_cast<const AulaTurma*>(turma->GetGrelha()->GetDia(cmd.GetDia()).GetAulaDisc(disc, h));
        // A lesson that is gone, or is already in the old room, is passed over; otherwise it is
        // moved from wherever it is now.
        if (aula && aula->GetSala() != antiga)
            MudaSala(turma, disc, aula->GetSala(), antiga, cmd.GetDia(), h);
    }
}

void CCmdAlteraSalaAulaSimples::Undo() {
    RepoeSala(*this, m_pTurma, m_pDisc, m_pAntiga);
    RepoeGrupo();
    // Only a document that was unmodified before the change gets its flag cleared; earlier unsaved
    // changes keep it set.
    if (m_pDoc && !m_bModificado)
        m_pDoc->RepoeModificado(false);
    m_pTabHora->UpdateHorarioViews(nullptr);
    if (m_pDoc)
        m_pDoc->SelecionaHoraViews(m_nDia, m_nHora);
}

void CCmdAlteraSalaAulaSimples::Nomeados(std::vector<const TemHorario*>& horarios) const {
    CCmdHorario::Nomeados(horarios);
    horarios.insert(horarios.end(), {m_pTurma, m_pDisc, m_pAntiga});
}
