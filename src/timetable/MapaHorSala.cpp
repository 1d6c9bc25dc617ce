/*
 * Fills the rooms' map by day and hour, each cell describing the lessons held there. The base Init
 * calls BuildRows after setting the day and hour counts and then makes the headings in the same
 * order. The room's sigla is both the row's name and the key OpenEntity looks the room up by.
 */
#include "timetable/MapaHorSala.h"

#include "framework/FramePrincipal.h"
#include "model/AulaSala.h"
#include "model/DiscAtrib.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

CMapaHorSala::CMapaHorSala(CDocTemplate* tmpl) : CMapaDoc(tmpl) {
    SetTitle(QStringLiteral("Horários das Salas"));
}

void CMapaHorSala::BuildRows() {
    CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    if (!solucao)
        return;
    for (SalaHorario* sh : solucao->GetSalas()) {
        // No minimum number of lessons is asked for, so an active room that is free all week still
        // gets a row of empty cells.
        if (!sh || !sh->GetSala() || !sh->GetSala()->IsActiveInEpoca(m_pTabHora->GetEpoca()))
            continue;
        QStringList linha{sh->GetSala()->GetSigla()};
        for (int d = 1; d <= m_nDias; ++d)
            for (int h = 1; h <= m_nHoras; ++h) {
                QString texto;
                if (const AulaList* aulas = sh->GetAulas(d, h))
                    for (const Aula* aula : *aulas) {
                        const DiscAtrib* disc = aula ? aula->GetDiscAtrib() : nullptr;
                        // A lesson without an assignment is a reservation; it replaces what
                        // earlier lessons of the cell had written, and the break keeps later ones
                        // from adding to it.
                        if (!disc) {
                            // A reservation takes the whole cell.
                            texto = QStringLiteral("Ocupada");
                            break;
                        }
                        if (!texto.isEmpty())
                            texto += QStringLiteral(" / ");
                        texto += disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
                        // Class 10A with teacher codes 12 and 15, then class 10B without teachers,
                        // gives "10A-(12/15) / 10B".
                        if (disc->GetNumProfessores() > 0) {
                            QStringList codigos;
                            for (const ProfessorHorario* p : disc->GetProfessores())
                                if (p && p->GetProfessor())
                                    codigos << p->GetProfessor()->GetCodigo();
                            texto += QStringLiteral("-(") + codigos.join(QLatin1Char('/')) + QLatin1Char(')');
                        }
                    }
                linha << texto;
            }
        m_Linhas.push_back(linha);
    }
}

void CMapaHorSala::OpenEntity(const QString& nome) {
    if (m_pTabHora)
        Abre(CFramePrincipal::AbreSala, m_pTabHora->GetSalaHorario(nome));
}
