/*
 * Gathers the class timetables of the loaded weeks, in week order.
 */
#include "timetable/CalendarTurmaView.h"

#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"

bool CCalendarTurmaView::Carrega() {
    // Emptied before the base drops its old solutions, so a refused load leaves no timetables of
    // theirs listed.
    m_Horarios.clear();
    if (!CCalendarPrintView::Carrega())
        return false;
    for (const auto& solucao : GetSolucoes())
        for (auto* horario : solucao->GetTurmas())
            m_Horarios << horario;
    return true;
}
