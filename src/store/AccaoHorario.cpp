#include "store/AccaoHorario.h"

#include "store/TabHora.h"
#include "store/cmd/CmdAccaoHorario.h"

#include <utility>

CAccaoHorario::CAccaoHorario(TabHora* tab) : m_pTabHora(tab) {
    if (!m_pTabHora)
        return;
    m_pAnterior = std::exchange(m_pTabHora->m_pRegistosRetidos, &m_Registos);
    m_nLimpezas = m_pTabHora->m_nLimpezasCmd;
}

CAccaoHorario::~CAccaoHorario() {
    if (!m_pTabHora)
        return;
    m_pTabHora->m_pRegistosRetidos = m_pAnterior;
    if (m_Registos.empty() || m_pTabHora->m_nLimpezasCmd != m_nLimpezas)
        return;
    if (m_pAnterior) {
        for (std::unique_ptr<CCmdHorario>& registo : m_Registos)
            m_pAnterior->push_back(std::move(registo));
    } else if (m_Registos.size() == 1) {
        m_pTabHora->AddCmdHorario(std::move(m_Registos.front()));
    } else {
        m_pTabHora->AddCmdHorario(std::make_unique<CCmdAccaoHorario>(std::move(m_Registos)));
    }
}

void CAccaoHorario::Anula() {
    if (!m_pTabHora)
        return;
    if (m_pTabHora->m_nLimpezasCmd != m_nLimpezas) {
        m_Registos.clear();
        return;
    }
    for (auto r = m_Registos.rbegin(); r != m_Registos.rend(); ++r)
        (*r)->Undo();
    m_Registos.clear();
    m_pTabHora->UpdateHorarioViews(nullptr);
}
