/*
 * Gathers the teacher timetables from the solution of each loaded week, in week order, for the
 * base view to print or export.
 */
#include "timetable/CalendarDocenteView.h"

#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"

void CCalendarDocenteView::Carrega() {
    CCalendarPrintView::Carrega();
    m_Horarios.clear();
    for (const auto& solucao : GetSolucoes())
        for (auto* horario : solucao->GetProfessores())
            m_Horarios << horario;
}
