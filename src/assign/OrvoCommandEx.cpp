/*
 * Supplies the shared behaviour of undoable commands: clearing the selection, owning parts and
 * running them in order. The base Do and Undo do not touch the parts, so a composite has to call
 * DoPartes and UndoPartes itself. The three timetable queries gather their answers from the parts
 * into the caller's list.
 */
#include "assign/OrvoCommandEx.h"

#include "assign/AtribDoc.h"
#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"

COrvoCommandEx::COrvoCommandEx(CAtribDoc* doc) : m_pDoc(doc) {}

COrvoCommandEx::~COrvoCommandEx() {
    ApagaPartes();
}

void COrvoCommandEx::ApagaPartes() {
    // Popped one by one because a vector's own clearing promises no order of destruction.
    while (!m_Partes.empty())
        m_Partes.pop_back();
}

void COrvoCommandEx::Do() {
    if (m_pDoc)
        m_pDoc->LimpaSeleccao();
}

void COrvoCommandEx::Undo() {
    if (m_pDoc)
        m_pDoc->LimpaSeleccao();
}

void COrvoCommandEx::AddParte(std::unique_ptr<COrvoCommandEx> parte) {
    m_Partes.push_back(std::move(parte));
}

void COrvoCommandEx::DoPartes() {
    for (const auto& parte : m_Partes)
        parte->Do();
}

void COrvoCommandEx::UndoPartes() {
    // Backwards, since a later part may rest on what an earlier one changed.
    for (auto it = m_Partes.rbegin(); it != m_Partes.rend(); ++it)
        (*it)->Undo();
}

void COrvoCommandEx::Libertados(std::vector<const TemHorario*>& horarios) const {
    for (const auto& parte : m_Partes)
        parte->Libertados(horarios);
}

void COrvoCommandEx::LibertadosAoDesfazer(std::vector<const TemHorario*>& horarios) const {
    for (const auto& parte : m_Partes)
        parte->LibertadosAoDesfazer(horarios);
}

void COrvoCommandEx::Retidos(std::vector<const TemHorario*>& horarios) const {
    for (const auto& parte : m_Partes)
        parte->Retidos(horarios);
}

void COrvoCommandEx::Junta(std::vector<const TemHorario*>& horarios, const TemHorario* horario) {
    // A null timetable adds nothing, so callers may pass a failed look-up.
    if (!horario)
        return;
    horarios.push_back(horario);
    if (const auto* turma = dynamic_cast<const TurmaHorario*>(horario))
        for (const DiscAtrib* disc : turma->GetDiscAtribs())
            horarios.push_back(disc);
}
