/*
 * Keeps kinds and hours in two parallel vectors where one index addresses both, so additions and
 * removals touch both at the same place.
 */
#include "formscore/ListaServicos.h"

#include <algorithm>

void ListaServicos::Adiciona(unsigned tipo, double horas) {
    const int i = Procura(tipo);
    // With kinds 4 and 7 listed, adding 7 again only overwrites the hours at index 1.
    if (i >= 0) {
        m_Horas[static_cast<size_t>(i)] = horas;
        return;
    }
    m_Tipos.push_back(tipo);
    m_Horas.push_back(horas);
}

bool ListaServicos::Remove(unsigned tipo) {
    const int i = Procura(tipo);
    if (i < 0)
        return false;
    m_Tipos.erase(m_Tipos.begin() + i);
    m_Horas.erase(m_Horas.begin() + i);
    return true;
}

void ListaServicos::Limpa() {
    m_Tipos.clear();
    m_Horas.clear();
}

int ListaServicos::Procura(unsigned tipo) const {
    const auto it = std::find(m_Tipos.begin(), m_Tipos.end(), tipo);
    return it == m_Tipos.end() ? -1 : static_cast<int>(it - m_Tipos.begin());
}
