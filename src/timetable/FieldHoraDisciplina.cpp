/*
 * Decides what a cell of a subject's week grid shows: a break first, then the room of the first
 * lesson, then the marks.
 */
#include "timetable/FieldHoraDisciplina.h"

#include "model/AulaTurma.h"
#include "model/Hora.h"
#include "model/SalaHorario.h"

void TFieldHoraDisciplina::Refresh(bool redraw) {
    if (!m_pHora) {
        Vazio(redraw);
        return;
    }
    if (m_pHora->IsIntervalo()) {
        NaoLectivo(redraw);
        return;
    }
    if (m_pHora->GetCount() > 0) {
        m_Cor = GetPaletteExtraColor();
        // A lesson that is not an AulaTurma gives a null pointer and is shown as "Sem Sala" too.
        const auto* at = dynamic_cast<const AulaTurma*>(m_pHora->GetAulas().front());
        SetText(at && at->GetSala() ? at->GetSala()->GetNome() : QStringLiteral("Sem Sala"), redraw);
        m_nEstado = Aulas;
        return;
    }
    if (!m_pHora->IsProibida() && m_pHora->GetEscolha() == 0)
        Vazio(redraw);
    else if (m_pHora->IsProibida())
        Proibido(redraw);
    else
        ComEscolha(redraw);
}
