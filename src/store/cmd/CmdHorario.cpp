/*
 * Common ground of the undo records: it holds the span, the document's modified state at the time
 * of noting, and the subject group an assignment left. Derived constructors call GuardaDocumento
 * and SaiDoGrupo; their Undo calls Termina and RepoeGrupo, or does the same steps itself.
 */
#include "store/cmd/CmdHorario.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "store/DocumentoHorario.h"
#include "store/TabHora.h"

#include <algorithm>
#include <vector>

CCmdHorario::CCmdHorario(TabHora* tab, int dia, int hora, int numHoras)
    : m_pTabHora(tab), m_nDia(dia), m_nHora(hora), m_nNumHoras(numHoras) {}

CCmdHorario::~CCmdHorario() = default;

// Without a store or an open term no hour counts as shown, so the loops that test it do nothing.
bool CCmdHorario::IsHoraMostrada(int hora) const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    return epoca && epoca->IsHoraMarcada(hora);
}

void CCmdHorario::GuardaDocumento(CDocumentoHorario* doc) {
    m_pDoc = doc;
    m_bModificado = doc && doc->IsModified();
}

void CCmdHorario::Termina() {
    if (m_pDoc) {
        if (!m_bModificado)
            m_pDoc->RepoeModificado(false);
        m_pDoc->SelecionaHoraViews(m_nDia, m_nHora);
    }
    m_pTabHora->UpdateHorarioViews(nullptr);
}

// The group is kept by name and room setting, not by pointer, so RepoeGrupo does not need the
// GrupoDisc object.
void CCmdHorario::GuardaGrupo(const GrupoDisc* grupo, DiscAtrib* disc) {
    if (!grupo || !disc)
        return;
    m_pDiscGrupo = disc;
    m_sNomeGrupo = grupo->GetNome();
    m_bMesmaSala = grupo->IsMesmaSala();
}

void CCmdHorario::SaiDoGrupo(GrupoDisc* grupo, DiscAtrib* disc) {
    GuardaGrupo(grupo, disc);
    m_pTabHora->SaiDoGrupo(grupo, disc);
}

// Does nothing unless a named group was noted.
void CCmdHorario::RepoeGrupo() {
    if (m_pDiscGrupo && !m_sNomeGrupo.isEmpty())
        m_pTabHora->VoltaAoGrupo(m_pDiscGrupo, m_sNomeGrupo, m_bMesmaSala);
}

bool CCmdHorario::Nomeia(const TemHorario* horario) const {
    if (!horario)
        return false;
    std::vector<const TemHorario*> horarios;
    Nomeados(horarios);
    return std::find(horarios.begin(), horarios.end(), horario) != horarios.end();
}

void CCmdHorario::Nomeados(std::vector<const TemHorario*>& horarios) const {
    if (m_pDiscGrupo)
        horarios.push_back(m_pDiscGrupo);
}
