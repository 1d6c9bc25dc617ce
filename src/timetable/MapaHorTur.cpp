/*
 * Fills the classes' map by day and hour with the labels of each class's lessons. The base Init
 * sets the counts, calls BuildRows and then builds headings in the same day and hour order.
 * OpenEntity finds the class again by the name in the first cell.
 */
#include "timetable/MapaHorTur.h"

#include "framework/FramePrincipal.h"
#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

CMapaHorTur::CMapaHorTur(CDocTemplate* tmpl) : CMapaDoc(tmpl) {
    SetTitle(QStringLiteral("Horários das Turmas"));
}

void CMapaHorTur::BuildRows() {
    if (!m_pTabHora || !m_pTabHora->GetSolucao())
        return;
    for (TurmaHorario* th : m_pTabHora->GetTurmasEmUso()) {
        if (!th || !th->GetTurma() || !th->GetTurma()->IsActiveInEpoca(m_pTabHora->GetEpoca()) ||
            th->GetNumDiscs() < 1)
            continue;
        QStringList linha{th->GetNome()};
        for (int d = 1; d <= m_nDias; ++d)
            for (int h = 1; h <= m_nHoras; ++h) {
                QString texto;
                // Lessons without an assignment are passed over, and a label that occurs twice in
                // the hour is written once.
                if (const AulaList* aulas = th->GetAulas(d, h))
                    for (const Aula* aula : *aulas)
                        if (aula && aula->GetDiscAtrib())
                            AcrescentaNome(texto, aula->GetDiscAtrib()->GetDescricao());
                linha << texto;
            }
        m_Linhas.push_back(linha);
    }
}

void CMapaHorTur::OpenEntity(const QString& nome) {
    if (m_pTabHora)
        Abre(CFramePrincipal::AbreTurma, m_pTabHora->GetTurmaHorarioEmUso(nome));
}
