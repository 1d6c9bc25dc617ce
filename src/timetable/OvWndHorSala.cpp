/*
 * Shows one room's week and turns the user's commands on it into calls on the data store. The base
 * window owns the grid and the selection; these overrides supply the cells, the legend, the save
 * and the delete for a room. Reserving hours asks for one text, offers each selected hour to the
 * store, and for each one accepted records a command, redraws the cell and marks the document as
 * modified.
 */
#include "timetable/OvWndHorSala.h"

#include "framework/FramePrincipal.h"
#include "model/AulaSala.h"
#include "model/GrelhaSemanal.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "pickers/InputDlg.h"
#include "store/TabHora.h"
#include "timetable/CmdInserirSalaOcupada.h"
#include "timetable/FieldHoraSala.h"
#include "timetable/HorarioDoc.h"

COvWndHorSala::COvWndHorSala(QWidget* parent) : COvWndHor(parent) {}

COvWndHorSala::~COvWndHorSala() = default;

SalaHorario* COvWndHorSala::GetSalaHorario() const {
    // The cast is unchecked: m_pHorario must hold a SalaHorario, or null, which callers test for.
    return static_cast<SalaHorario*>(m_pHorario);
}

TFieldHora* COvWndHorSala::CriaCelula(int x, int y, int dia, int hora, int linha) {
    return new TFieldHoraSala(this, x, y, dia, hora, linha, LarguraCelula, AlturaCelula);
}

QString COvWndHorSala::TextoLegenda() const {
    QString texto;
    if (GetSalaHorario())
        GetSalaHorario()->GetTextoTurmas(texto);
    return texto;
}

bool COvWndHorSala::GravaHorario() {
    return m_pTabHora->GravaHorarioSala(GetSalaHorario(), m_pTabHora->GetEpoca());
}

bool COvWndHorSala::ApagaCelula(int dia, int hora) {
    return m_pTabHora->ApagaAulasHorarioSala(m_pDoc, GetSalaHorario(), dia, hora);
}

void COvWndHorSala::AbreRelacionados(CFramePrincipal* mf, const Aula* aula) {
    // A lesson that is not an AulaSala, or one without a class, opens nothing.
    const auto* as = dynamic_cast<const AulaSala*>(aula);
    if (as && as->GetTurma())
        mf->OnOpenHorario(CFramePrincipal::AbreTurma, {as->GetTurma()});
}

void COvWndHorSala::OcupaSala() {
    if (IsConsolidada())
        return;
    // The current cell is kept so that it can be selected again once the selection has been
    // cleared.
    const int cd = GetActual().x(), cr = GetActual().y();
    QString texto;
    if (CInputDlg::Executa(texto, this)) {
        for (int d = 0; d < m_nDias; ++d) {
            for (int r : GetLinhasSelecionadas(d)) {
                TFieldHora* c = GetCelula(d, r);
                // Grid days count from 0 and the store's from 1, so column 0 is day 1. An hour the
                // store refuses is skipped: it gets no command and stays selected until the final
                // clear.
                if (!m_pTabHora->ObservacaoHora(d + 1, c->GetHora(), texto, GetSalaHorario()))
                    continue;
                m_pTabHora->AddCmdHorario(std::make_unique<CCmdInserirSalaOcupada>(
                    m_pTabHora, d + 1, c->GetHora(), 1, GetSalaHorario(), m_pDoc));
                c->SetSelected(false);
                ActualizaCelula(c);
                m_pDoc->SetModifiedFlag(true);
                m_pDoc->RefreshHorarioViews(this);
            }
        }
    }
    ClearSelection();
    SelectCell(cd, cr);
    SetCursorModo(CursorNenhum);
}

bool COvWndHorSala::Comando(int id) {
    switch (id) {
    case 32776:
        ApagaSelecao();
        return true;
    case 32971:
        OcupaSala();
        return true;
    default:
        return COvWndHor::Comando(id);
    }
}

std::optional<bool> COvWndHorSala::IsCommandEnabled(int id) const {
    switch (id) {
    // These commands are refused here outright, without asking the base class.
    case 32783:
    case 32914:
    case 32915:
    case 32916:
        return false;
    case 32971:
        return m_nLinhas > 0 && PodeAlterar();
    default:
        return COvWndHor::IsCommandEnabled(id);
    }
}
