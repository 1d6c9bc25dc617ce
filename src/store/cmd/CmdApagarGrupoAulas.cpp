/*
 * The constructor takes a snapshot, for every shown hour of the span, of the matching lessons of
 * each group member's class, and of each class document's flags. Undo places the kept lessons
 * again, then puts the flags back and redraws. The lessons are read from the live grid, so the
 * record must be built while they are still there. A null group leaves the lists empty and Undo
 * only redraws.
 */
#include "store/cmd/CmdApagarGrupoAulas.h"

#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "store/DocumentoHorario.h"
#include "store/TabHora.h"

#include <algorithm>

CCmdApagarGrupoAulas::CCmdApagarGrupoAulas(TabHora* tab, int dia, int hora, int numHoras, GrupoDisc* grupo)
    : CCmdHorario(tab, dia, hora, numHoras) {
    if (!grupo)
        return;
    for (int h = hora; h < hora + numHoras; ++h) {
        if (!IsHoraMostrada(h))
            continue;
        for (DiscAtrib* membro : grupo->GetMembros()) {
            TurmaHorario* turma = membro->GetTurma();
            if (!turma)
                continue;
            // Flags are read once per class, on its first visit. A second reading would find the
            // group flag already true, because it is set just below.
            if (std::find(m_Turmas.begin(), m_Turmas.end(), turma) == m_Turmas.end()) {
                m_Turmas.push_back(turma);
                CDocumentoHorario* doc = tab->ShowHorarioTurma(turma);
                m_Estados.push_back({doc, doc && doc->IsModified(), doc && doc->IsGrupoAlterado()});
                if (doc)
                    doc->SetGrupoAlterado(true);
            }
            const AulaList* aulas = turma->GetGrelha()->GetDia(dia).GetAulas(h);
            if (!aulas)
                continue;
            for (const Aula* aula : *aulas) {
                if (aula->GetTipo() != Aula::TIPO_TURMA || !aula->GetDiscAtrib() ||
                    !aula->GetDiscAtrib()->IsMesmaDisc(membro))
                    continue;
                // The cast rests on the TIPO_TURMA test above.
                const auto* aulaTurma = static_cast<const AulaTurma*>(aula);
                m_Aulas.push_back(
                    {h, turma, aulaTurma->GetDiscAtrib(), aulaTurma->GetSala(), aulaTurma->IsFixa()});
            }
        }
    }
}

void CCmdApagarGrupoAulas::Undo() {
    for (const SAula& aula : m_Aulas) {
        // One hour at a time, since the kept hours can have gaps: a span 3 to 5 with hour 4 not
        // shown gives records for 3 and 5.
        m_pTabHora->PreencheHoras(aula.turma, aula.disc, aula.sala, m_nDia, aula.hora, 1);
        // The fixed state is asked by class and hour, so a second lesson kept for the same cell
        // finds it fixed already.
        if (aula.fixa && !m_pTabHora->IsAulaFixa(aula.turma, m_nDia, aula.hora))
            m_pTabHora->FixaAula(m_nDia, aula.hora, aula.turma);
    }
    for (const SEstado& estado : m_Estados) {
        if (!estado.doc)
            continue;
        if (!estado.modificado)
            estado.doc->RepoeModificado(false);
        estado.doc->SetGrupoAlterado(estado.grupoAlterado);
        estado.doc->SelecionaHoraViews(m_nDia, m_nHora);
    }
    m_pTabHora->UpdateHorarioViews(nullptr);
}

void CCmdApagarGrupoAulas::Nomeados(std::vector<const TemHorario*>& horarios) const {
    horarios.insert(horarios.end(), m_Turmas.begin(), m_Turmas.end());
    for (const SAula& a : m_Aulas)
        horarios.insert(horarios.end(), {a.turma, a.disc, a.sala});
}
