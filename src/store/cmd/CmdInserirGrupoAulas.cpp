/*
 * The constructor does the edit itself: EscolheSalas settles a room for each member, then one
 * lesson per member is placed on each shown hour and noted in m_Aulas. GuardaEstado keeps each
 * class document's flags before the first placing in it. Undo walks both lists, lessons first and
 * flags last.
 */
#include "store/cmd/CmdInserirGrupoAulas.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/GrupoDisc.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "platform/MessageHandler.h"
#include "store/DocumentoHorario.h"
#include "store/TabHora.h"

#include <algorithm>

CCmdInserirGrupoAulas::CCmdInserirGrupoAulas(TabHora* tab, int dia, int hora, int numHoras, GrupoDisc* grupo,
                                             SalaHorario* sala, CDocumentoHorario* doc)
    : CCmdHorario(tab, dia, hora, numHoras) {
    m_pDoc = doc;
    m_bModificado = doc && doc->IsModified();
    std::vector<SalaHorario*> salas;
    if (!grupo || !EscolheSalas(grupo, sala, salas)) {
        // Only a refusal by the user counts as cancelled; a null group leaves the record empty
        // without that mark.
        m_bCancelado = grupo != nullptr;
        return;
    }
    const auto& membros = grupo->GetMembros();
    for (int h = hora; h < hora + numHoras; ++h) {
        if (!IsHoraMostrada(h))
            continue;
        for (size_t i = 0; i < membros.size(); ++i) {
            DiscAtrib* membro = membros[i];
            TurmaHorario* turma = membro->GetTurma();
            if (!turma)
                continue;
            CDocumentoHorario* docTurma = tab->ShowHorarioTurma(turma);
            // Must come before the placing and the flag changes below. On later hours the document
            // is already listed and its first state stands.
            GuardaEstado(docTurma);
            // salas runs parallel to membros, so index i gives this member's room, which is null
            // when the user went on without one.
            tab->PreencheHoras(turma, membro, salas[i], dia, h, 1);
            m_Aulas.push_back({h, turma, membro});
            // The calling window's own document is left out; its flags are not set here.
            if (docTurma && docTurma != doc) {
                docTurma->SetModifiedFlag(true);
                docTurma->SetGrupoAlterado(true);
            }
        }
    }
}

void CCmdInserirGrupoAulas::GuardaEstado(CDocumentoHorario* doc) {
    if (!doc)
        return;
    const bool visto =
        std::any_of(m_Estados.begin(), m_Estados.end(), [doc](const SEstado& e) { return e.doc == doc; });
    if (!visto)
        m_Estados.push_back({doc, doc->IsModified(), doc->IsGrupoAlterado()});
}

bool CCmdInserirGrupoAulas::EscolheSalas(GrupoDisc* grupo, SalaHorario* sala,
                                         std::vector<SalaHorario*>& salas) {
    const auto& membros = grupo->GetMembros();
    salas.assign(membros.size(), sala);
    // A room given by the caller is taken for every member without a check that it is free.
    if (sala || membros.empty())
        return true;
    // A room counts as free only if it has capacity left for the span as a whole.
    auto livre = [this](SalaHorario* s) {
        return s && s->GetCapacidadeLivre(m_nDia, m_nHora, m_nNumHoras) > 0;
    };
    if (!grupo->IsMesmaSala()) {
        // Nothing is placed until all rooms are chosen, so free capacity does not yet show earlier
        // choices. If two members prefer the same free room, the first takes it and the second
        // gets a search that is handed the taken rooms.
        std::vector<SalaHorario*> tomadas;
        for (size_t i = 0; i < membros.size(); ++i) {
            DiscAtrib* membro = membros[i];
            SalaHorario* preferida = membro->GetSalaPreferencial();
            SalaHorario* escolhida = nullptr;
            if (livre(preferida) && std::find(tomadas.begin(), tomadas.end(), preferida) == tomadas.end())
                escolhida = preferida;
            else
                escolhida = m_pTabHora->GetSalaLivreEx(membro, m_nDia, m_nHora, m_nNumHoras, tomadas);
            if (!escolhida) {
                const QString turma = membro->GetTurma() ? membro->GetTurma()->GetNome() : QString();
                const QString texto =
                    QStringLiteral("Não há sala livre para a disciplina %1 da turma %2.\nQuer continuar ?")
                        .arg(membro->GetDescricao(), turma);
                // Stopping here leaves the timetable untouched, as placing starts only after this
                // method returns true. Going on leaves the member with a null room.
                if (AskQuestion(texto, MB_YESNO) != IDYES)
                    return false;
            } else {
                tomadas.push_back(escolhida);
            }
            salas[i] = escolhida;
        }
        return true;
    }
    // One room for the whole group: the first free preferred room, in member order, wins over a
    // search.
    SalaHorario* comum = nullptr;
    for (DiscAtrib* membro : membros) {
        if (livre(membro->GetSalaPreferencial())) {
            comum = membro->GetSalaPreferencial();
            break;
        }
    }
    if (!comum) {
        DiscAtrib* primeiro = membros.front();
        // The search is for all members together: groups of 12 and 15 students ask for 27 places.
        // The room type comes from the first member alone, or is null if it has no subject.
        int alunos = 0;
        for (const DiscAtrib* membro : membros)
            alunos += membro->GetAlunos();
        TSala* tipo = primeiro->GetDisciplina()
                          ? primeiro->GetDisciplina()->GetTipoSala(primeiro->GetTipoAula().GetCode())
                          : nullptr;
        comum = m_pTabHora->GetMelhorSala(tipo, m_nDia, m_nHora, m_nNumHoras, alunos);
    }
    if (!comum &&
        AskQuestion(
            QStringLiteral("Não há sala livre para o grupo: %1.\nQuer continuar ?").arg(grupo->GetNome()),
            MB_YESNO) != IDYES)
        return false;
    salas.assign(membros.size(), comum);
    return true;
}

void CCmdInserirGrupoAulas::Undo() {
    for (const SAula& aula : m_Aulas) {
        // Looked up again by assignment and hour, so a lesson already gone is skipped.
        if (Aula* item = aula.turma->GetGrelha()->GetDia(m_nDia).GetAulaDisc(aula.disc, aula.hora))
            m_pTabHora->RetiraAulaSelecao(item, m_nDia, aula.hora, aula.turma);
    }
    for (const SEstado& estado : m_Estados) {
        // The flag is set to its kept value either way, where Termina only ever clears it. No null
        // test is needed, because GuardaEstado never stores a null document.
        estado.doc->RepoeModificado(estado.modificado);
        estado.doc->SetGrupoAlterado(estado.grupoAlterado);
        estado.doc->SelecionaHoraViews(m_nDia, m_nHora);
    }
    m_pTabHora->UpdateHorarioViews(nullptr);
}

void CCmdInserirGrupoAulas::Nomeados(std::vector<const TemHorario*>& horarios) const {
    for (const SAula& a : m_Aulas)
        horarios.insert(horarios.end(), {a.turma, a.disc});
}
