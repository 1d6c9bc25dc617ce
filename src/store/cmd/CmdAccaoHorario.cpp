/*
 * Bundles several timetable records into one that undoes them in reverse order and names the
 * timetables of them all.
 */
#include "store/cmd/CmdAccaoHorario.h"

CCmdAccaoHorario::CCmdAccaoHorario(std::vector<std::unique_ptr<CCmdHorario>> registos)
    : CCmdHorario(nullptr, 0, 0, 0), m_Registos(std::move(registos)) {
    // Reads m_Registos because the parameter has already been moved from; an empty list keeps the
    // null tab and zero span.
    if (const CCmdHorario* primeiro = m_Registos.empty() ? nullptr : m_Registos.front().get()) {
        m_pTabHora = primeiro->GetTabHora();
        m_nDia = primeiro->GetDia();
        m_nHora = primeiro->GetHora();
        m_nNumHoras = primeiro->GetNumHoras();
    }
}

void CCmdAccaoHorario::Undo() {
    for (auto r = m_Registos.rbegin(); r != m_Registos.rend(); ++r)
        (*r)->Undo();
}

void CCmdAccaoHorario::Nomeados(std::vector<const TemHorario*>& horarios) const {
    for (const auto& registo : m_Registos)
        registo->Nomeados(horarios);
}
