/*
 * Gathers the undo records made during one scope into a single undo step. While an action lives,
 * the TabHora's m_pRegistosRetidos points at its list; the destructor puts the previous pointer
 * back and passes the records to the enclosing action, or to AddCmdHorario when there is none. A
 * refusable action that was not concluded is undone instead, and the timetables' marks copied at
 * its construction are restored.
 */
#include "store/AccaoHorario.h"

#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/TabHora.h"
#include "store/cmd/CmdAccaoHorario.h"

#include <utility>

CAccaoHorario::CAccaoHorario(TabHora* tab) : m_pTabHora(tab) {
    if (!m_pTabHora)
        return;
    m_pAnterior = std::exchange(m_pTabHora->m_pRegistosRetidos, &m_Registos);
    m_nLimpezas = m_pTabHora->m_nLimpezasCmd;
}

CAccaoHorario::CAccaoHorario(TabHora* tab, Recusavel) : CAccaoHorario(tab) {
    m_bRecusavel = true;
    GuardaMarcas();
}

CAccaoHorario::~CAccaoHorario() {
    if (!m_pTabHora)
        return;
    if (m_bRecusavel && !m_bConcluida)
        Anula();
    // Nested actions must end in reverse order of construction, or this could leave a pointer to a
    // list already destroyed.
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
    if (!m_pTabHora || m_Registos.empty())
        return;
    // Once the count has moved since construction, the records are dropped without being run.
    if (m_pTabHora->m_nLimpezasCmd != m_nLimpezas) {
        m_Registos.clear();
        return;
    }
    // Newest first, so that each record finds the state it left behind.
    for (auto r = m_Registos.rbegin(); r != m_Registos.rend(); ++r)
        (*r)->Undo();
    m_Registos.clear();
    // The records put the grids back; the grid operations they ran have marked each timetable
    // changed and to be saved, which it is not.
    RepoeMarcas();
    m_pTabHora->UpdateHorarioViews(nullptr);
}

void CAccaoHorario::GuardaMarcas() {
    const CSolucaoHorario* solucao = m_pTabHora ? m_pTabHora->GetSolucao() : nullptr;
    if (!solucao)
        return;
    // The marks hold plain pointers, so the timetables must outlive the action.
    const auto guarda = [this](TemHorario* horario) {
        if (horario)
            m_Marcas.push_back({horario, horario->IsAlterado(), horario->IsGravar()});
    };
    for (TurmaHorario* turma : solucao->GetTurmas()) {
        guarda(turma);
        for (DiscAtrib* disc : turma->GetDiscAtribs())
            guarda(disc);
    }
    for (ProfessorHorario* professor : solucao->GetProfessores())
        guarda(professor);
    for (SalaHorario* sala : solucao->GetSalas())
        guarda(sala);
}

void CAccaoHorario::RepoeMarcas() {
    for (const SMarcas& m : m_Marcas) {
        m.horario->SetAlterado(m.alterado);
        // A timetable already due for saving beforehand stays so.
        if (!m.gravar)
            m.horario->ClearGravar();
    }
}
