// The store's way to the main frame: undo stack, timetable windows and session.
#include "store/TabHora.h"

#include "model/Epoca.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/FrameHorario.h"
#include "store/cmd/CmdHorario.h"

// Passes each request on to the frame when there is one; without it the calls do nothing, or
// answer null or false. A command goes instead to the m_pRegistosRetidos list while that is set,
// whether or not there is a frame.
void TabHora::AddCmdHorario(std::unique_ptr<CCmdHorario> cmd) {
    if (m_pRegistosRetidos && cmd) {
        m_pRegistosRetidos->push_back(std::move(cmd));
        return;
    }
    if (m_pFrame && cmd)
        m_pFrame->AddCmdHorario(std::move(cmd));
}

void TabHora::UpdateHorarioViews(CDocumentoHorario* excepto) {
    if (m_pFrame)
        m_pFrame->UpdateHorarioViews(excepto);
}

CDocumentoHorario* TabHora::ShowHorarioTurma(TurmaHorario* turma) {
    return m_pFrame && turma ? m_pFrame->ShowHorarioTurma(turma) : nullptr;
}

bool TabHora::IsTurmaEmUsoPorOutros(const QString& turma) {
    if (!m_pFrame)
        return false;
    QList<unsigned> ids;
    return m_pFrame->GetClassUsersList(&ids, turma, m_pEpoca ? m_pEpoca->GetNumEpoca() : 0) && !ids.isEmpty();
}

void TabHora::LimpaCmdHorario() {
    // Counted even without a frame, so the counter follows the requests to clear.
    ++m_nLimpezasCmd;
    if (m_pFrame)
        m_pFrame->ClearCmdHorario();
}
