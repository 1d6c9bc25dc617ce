/*
 * Redirects the store's pointer for deferred memory changes to a list of its own, and back again.
 */
#include "store/AlteracoesAdiadas.h"

#include "store/TabHora.h"

#include <utility>

CAlteracoesAdiadas::CAlteracoesAdiadas(TabHora& tab) : m_Tab(tab), m_pExterior(tab.m_pLimpezasAdiadas) {
    m_Tab.m_pLimpezasAdiadas = &m_Alteracoes;
}

CAlteracoesAdiadas::~CAlteracoesAdiadas() {
    Solta();
}

void CAlteracoesAdiadas::Solta() {
    if (!m_bActiva)
        return;
    m_Tab.m_pLimpezasAdiadas = m_pExterior;
    m_bActiva = false;
}

void CAlteracoesAdiadas::Aplica() {
    // Comes first so that LimpaDepoisDeGravar runs with the outer level's pointer back in place.
    Solta();
    std::vector<std::function<void()>> alteracoes = std::move(m_Alteracoes);
    m_Alteracoes.clear();
    for (auto& alteracao : alteracoes)
        m_Tab.LimpaDepoisDeGravar(std::move(alteracao));
}
