/*
 * Gathers the room timetables from the solution of each loaded week, in week order, for the base
 * view to print or export.
 */
#include "timetable/CalendarSalaView.h"

#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"

void CCalendarSalaView::Carrega() {
    CCalendarPrintView::Carrega();
    m_Horarios.clear();
    for (const auto& solucao : GetSolucoes())
        for (auto* horario : solucao->GetSalas())
            m_Horarios << horario;
}
