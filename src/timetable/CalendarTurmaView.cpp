#include "timetable/CalendarTurmaView.h"

#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"

void CCalendarTurmaView::Carrega() {
    CCalendarPrintView::Carrega();
    m_Horarios.clear();
    for (const auto& solucao : GetSolucoes())
        for (auto* horario : solucao->GetTurmas())
            m_Horarios << horario;
}
