/*
 * Walks the subject groups held by the current solution and deletes one in two steps: its stored
 * rows for the current term inside a transaction, then the object in the solution. With no
 * solution the count is 0 and there is no current group.
 */
#include "store/OrvoCursorGrupoDisc.h"

#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

OrvoCursorGrupoDisc::OrvoCursorGrupoDisc(TabHora* tabHora)
    : OrvoCursor(tabHora, QStringLiteral("AgrupamentoDisciplinas")) {
    m_nCount = tabHora->GetSolucao() ? static_cast<int>(tabHora->GetSolucao()->GetGrupos().size()) : 0;
}

GrupoDisc* OrvoCursorGrupoDisc::GetActual() const {
    const CSolucaoHorario* solucao = m_pTabHora->GetSolucao();
    // The position is checked against the list's present size: with 3 groups, position 3 gives
    // null.
    if (!solucao || !HasActual() || m_nPosicao >= static_cast<int>(solucao->GetGrupos().size()))
        return nullptr;
    return solucao->GetGrupos()[static_cast<size_t>(m_nPosicao)];
}

void OrvoCursorGrupoDisc::Apaga() {
    const GrupoDisc* grupo = GetActual();
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    if (!grupo || !epoca)
        return;
    const QString nome = grupo->GetNome();
    // A failed transaction returns here, so the solution keeps its group.
    if (!EmTransaccao([&] {
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::GrupoDisciplinas,
                                       ReferenciasRegistos::Chave::Texto(nome, epoca->GetNumEpoca()));
            return true;
        }))
        return;
    m_pTabHora->GetSolucao()->RemoveGrupoDisc(nome, true);
    RetiraActual();
}
