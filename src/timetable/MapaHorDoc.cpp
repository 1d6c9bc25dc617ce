/*
 * Fills the teachers' map by day and hour with the names of the classes each teacher meets. The
 * base Init sets the day and hour counts before it calls BuildRows, and the base BuildColumns
 * makes the matching headings. OpenEntity turns a row's name back into the teacher's timetable.
 */
#include "timetable/MapaHorDoc.h"

#include "framework/FramePrincipal.h"
#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"

CMapaHorDoc::CMapaHorDoc(CDocTemplate* tmpl) : CMapaDoc(tmpl) {
    SetTitle(QStringLiteral("Horários dos Docentes"));
}

void CMapaHorDoc::BuildRows() {
    if (!m_pTabHora || !m_pTabHora->GetSolucao())
        return;
    for (ProfessorHorario* ph : m_pTabHora->GetProfessoresEmUso()) {
        if (!ph || !ph->GetProfessor() || !ph->GetProfessor()->IsActiveInEpoca(m_pTabHora->GetEpoca()) ||
            ph->GetNumDiscs() < 1)
            continue;
        QStringList linha{ph->GetNome()};
        for (int d = 1; d <= m_nDias; ++d)
            for (int h = 1; h <= m_nHoras; ++h) {
                // One text per day and hour, empty when there is no lesson, keeps the row aligned
                // with the headings. Two lessons with the same class at one hour name it once,
                // through AcrescentaNome.
                QString texto;
                if (const AulaList* aulas = ph->GetAulas(d, h))
                    for (const Aula* aula : *aulas)
                        if (aula && aula->GetDiscAtrib() && aula->GetDiscAtrib()->GetTurma())
                            AcrescentaNome(texto, aula->GetDiscAtrib()->GetTurma()->GetNome());
                linha << texto;
            }
        m_Linhas.push_back(linha);
    }
}

void CMapaHorDoc::OpenEntity(const QString& nome) {
    if (m_pTabHora)
        Abre(CFramePrincipal::AbreDocentes, m_pTabHora->GetProfessorHorarioPorNomeEmUso(nome));
}
