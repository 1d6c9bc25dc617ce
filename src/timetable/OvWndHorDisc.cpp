/*
 * Adapts the shared week grid to one subject: it supplies the cell type and legend text, and
 * passes saving and deleting to the store's subject operations. The base holds the timetable
 * pointer and the cast to DiscAtrib is unchecked, so this window must be bound to a subject's
 * timetable.
 */
#include "timetable/OvWndHorDisc.h"

#include "framework/FramePrincipal.h"
#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "store/TabHora.h"
#include "timetable/FieldHoraDisciplina.h"
#include "timetable/HorarioDoc.h"

COvWndHorDisc::COvWndHorDisc(QWidget* parent) : COvWndHor(parent) {}

COvWndHorDisc::~COvWndHorDisc() = default;

DiscAtrib* COvWndHorDisc::GetDiscAtrib() const {
    return static_cast<DiscAtrib*>(m_pHorario);
}

TFieldHora* COvWndHorDisc::CriaCelula(int x, int y, int dia, int hora, int linha) {
    return new TFieldHoraDisciplina(this, x, y, dia, hora, linha, LarguraCelula, AlturaCelula);
}

// With no timetable the result is the tab alone, so the text is never empty.
QString COvWndHorDisc::TextoLegenda() const {
    return (GetDiscAtrib() ? GetDiscAtrib()->GetTextoProfessores() : QString()) + QLatin1Char('\t');
}

bool COvWndHorDisc::GravaHorario() {
    return m_pTabHora->GravaHorarioDisciplina(GetDiscAtrib(), m_pTabHora->GetEpoca());
}

bool COvWndHorDisc::ApagaCelula(int dia, int hora) {
    return m_pTabHora->ApagaAulasHorarioDisciplina(m_pDoc, GetDiscAtrib(), dia, hora);
}

bool COvWndHorDisc::Comando(int id) {
    if (id == 32776) {
        ApagaSelecao();
        return true;
    }
    return COvWndHor::Comando(id);
}

std::optional<bool> COvWndHorDisc::IsCommandEnabled(int id) const {
    if (id == 32783)
        return false;
    return COvWndHor::IsCommandEnabled(id);
}
