/*
 * Holds a rule's members and keeps the link to them two-way: a member that joins or leaves is told
 * through AddEspacoDisc or RemoveEspacoDisc. The destructor calls into the members still held, so
 * they must outlive the rule or be removed first; they are not deleted here.
 */
#include "model/EspacoDisc.h"

#include "model/DiscAtrib.h"

#include <algorithm>
#include <stdexcept>

EspacoDisc::EspacoDisc(const std::vector<DiscAtrib*>& membros, int dias, int horas, int numero)
    : m_Numero(numero), m_Membros(membros), m_Dias(dias), m_Horas(horas) {
    m_Membros.reserve(2);
    for (DiscAtrib* disc : m_Membros)
        disc->AddEspacoDisc(this);
}

EspacoDisc::~EspacoDisc() {
    for (DiscAtrib* disc : m_Membros)
        disc->RemoveEspacoDisc(this);
}

void EspacoDisc::AddDiscAtrib(DiscAtrib* disc) {
    m_Membros.push_back(disc);
    disc->AddEspacoDisc(this);
}

void EspacoDisc::RemoveDiscAtrib(DiscAtrib* disc) {
    // Runs from the back so that erasing an entry does not shift the ones still to be checked; an
    // assignment filling both places loses both.
    for (int i = static_cast<int>(m_Membros.size()) - 1; i >= 0; --i) {
        if (m_Membros[i] == disc) {
            disc->RemoveEspacoDisc(this);
            m_Membros.erase(m_Membros.begin() + i);
        }
    }
    // The remaining assignment then stands on both sides of the rule.
    if (m_Membros.size() == 1)
        m_Membros.push_back(m_Membros.front());
}

DiscAtrib* EspacoDisc::GetOutra(const DiscAtrib* disc) const {
    for (DiscAtrib* membro : m_Membros) {
        if (!membro->IsMesmaDisc(disc))
            return membro;
    }
    if (m_Membros.size() < 2)
        throw std::invalid_argument("EspacoDisc::GetOutra: regra sem dois membros");
    return m_Membros.front();
}

bool EspacoDisc::Matches(const std::vector<DiscAtrib*>& discs, int numero) const {
    if (numero != m_Numero || discs.size() != m_Membros.size())
        return false;
    // Order does not matter: members A, B match discs B, A.
    return std::all_of(m_Membros.begin(), m_Membros.end(), [&discs](const DiscAtrib* membro) {
        return std::any_of(discs.begin(), discs.end(),
                           [membro](const DiscAtrib* d) { return membro->IsMesmaDisc(d); });
    });
}
