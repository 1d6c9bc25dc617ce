/*
 * Groups assignments of the same subject, lesson type and division into one entry that gathers
 * their classes. The list owns the entries, so each removal deletes the object as well as its
 * pointer.
 */
#include "assign/ListaDiscTurmas.h"

#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/TurmaHorario.h"

#include <algorithm>

CListaDiscTurmas::~CListaDiscTurmas() {
    Limpa();
}

void CListaDiscTurmas::Adiciona(const DiscAtrib* disc) {
    if (!disc)
        return;
    for (DiscTurmas* d : m_Entradas)
        if (d->Matches(disc->GetSiglaDisciplina(), disc->GetTipoAula(), disc->GetNumDivisao())) {
            if (disc->GetTurma())
                d->AddTurma(disc->GetTurma());
            // Also reached when the assignment has no class, so that no second entry is made for
            // it.
            return;
        }
    m_Entradas.push_back(DiscTurmas::DiscTurmasDeDisc(disc));
}

bool CListaDiscTurmas::RemoveTurma(const QString& descricao, const QString& turma) {
    auto it = std::find_if(m_Entradas.begin(), m_Entradas.end(),
                           [&](const DiscTurmas* d) { return d->GetNome() == descricao; });
    if (it == m_Entradas.end())
        return false;
    (*it)->RemoveTurma(turma);
    // False also covers an entry that still has classes; true means that the entry itself is gone.
    if (!(*it)->GetTurmas().empty())
        return false;
    delete *it;
    m_Entradas.erase(it);
    return true;
}

void CListaDiscTurmas::RemoveEntradas(const QString& descricao) {
    // A partition keeps the removed pointers intact at the end for deletion; std::remove_if would
    // leave unspecified values there.
    auto fim = std::stable_partition(m_Entradas.begin(), m_Entradas.end(),
                                     [&](const DiscTurmas* d) { return d->GetNome() != descricao; });
    for (auto it = fim; it != m_Entradas.end(); ++it)
        delete *it;
    m_Entradas.erase(fim, m_Entradas.end());
}

void CListaDiscTurmas::Limpa() {
    for (DiscTurmas* d : m_Entradas)
        delete d;
    m_Entradas.clear();
}
