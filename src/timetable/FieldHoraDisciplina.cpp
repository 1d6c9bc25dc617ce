#include "timetable/FieldHoraDisciplina.h"

#include "model/AulaTurma.h"
#include "model/Hora.h"
#include "model/SalaHorario.h"
#include "timetable/OvWndHor.h"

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

void TFieldHoraDisciplina::OnPress() {
    if (m_nEstado != NaoLetiva && m_pView)
        m_pView->SelectCell(m_nDia - 1, m_nLinha);
}

void TFieldHoraDisciplina::OnRelease() {
    if (!m_pView)
        return;
    if (m_pView->IsModoProibir())
        m_pView->ApplyProibicao();
    else if (m_pView->GetModoEscolha() != 0)
        m_pView->ApplyEscolha();
}

void TFieldHoraDisciplina::OnDragOver() {
    if (m_pView && !m_pView->IsArrastando())
        m_pView->ExtendSelection(m_nDia - 1, m_nLinha);
}
