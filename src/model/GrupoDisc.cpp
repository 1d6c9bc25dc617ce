/*
 * Keeps the link between a group and its assignments in step on both sides: the member list here
 * and the back pointer in the assignment. Construction, Set and the add and remove calls change
 * both together, and a back pointer is cleared only while it still names this group. An assignment
 * that has since joined another group therefore keeps its new link.
 */
#include "model/GrupoDisc.h"

#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"

#include <algorithm>
#include <stdexcept>

GrupoDisc::GrupoDisc(std::vector<DiscAtrib*> membros, const QString& nome, bool mesmaSala)
    : m_Membros(std::move(membros)), m_Nome(nome), m_bMesmaSala(mesmaSala) {
    Liga();
}

GrupoDisc::~GrupoDisc() {
    Desliga();
}

void GrupoDisc::Liga() {
    for (DiscAtrib* disc : m_Membros) {
        if (disc)
            disc->SetGrupo(this);
    }
}

void GrupoDisc::Desliga() {
    for (DiscAtrib* disc : m_Membros) {
        if (disc && disc->GetGrupo() == this)
            disc->SetGrupo(nullptr);
    }
}

void GrupoDisc::Set(std::vector<DiscAtrib*> membros, const QString& nome, bool mesmaSala) {
    // Unlink while the list still holds the old members; one that is also in the new list is
    // linked again by Liga.
    Desliga();
    m_Membros = std::move(membros);
    Liga();
    m_Nome = nome;
    m_bMesmaSala = mesmaSala;
}

void GrupoDisc::AddDiscAtrib(DiscAtrib* disc) {
    m_Membros.push_back(disc);
    if (disc)
        disc->SetGrupo(this);
}

void GrupoDisc::RemoveDiscAtrib(DiscAtrib* disc) {
    auto it = std::find(m_Membros.begin(), m_Membros.end(), disc);
    if (it == m_Membros.end())
        return;
    m_Membros.erase(it);
    if (disc && disc->GetGrupo() == this)
        disc->SetGrupo(nullptr);
}

bool GrupoDisc::CanColocar(const DiscAtrib* candidato) const {
    if (m_Membros.empty())
        return true;
    // The first member answers for the whole group.
    return m_Membros.front()->IsCompativel(candidato);
}

void GrupoDisc::GetTurmas(QList<TurmaHorario*>& lista) const {
    lista.clear();
    for (DiscAtrib* disc : m_Membros) {
        TurmaHorario* turma = disc->GetTurma();
        // Classes A, B, A give A, B; a member without a class adds one null entry.
        if (!lista.contains(turma))
            lista.append(turma);
    }
}

bool GrupoDisc::HasDiscAtrib(const QString& nomeTurma, const QString& nomeDisc) const {
    for (DiscAtrib* disc : m_Membros) {
        if (disc->GetDescricao() == nomeDisc && disc->GetTurma() && disc->GetTurma()->GetNome() == nomeTurma)
            return true;
    }
    return false;
}

bool GrupoDisc::IsMesmaTurma() const {
    // front() on an empty vector is undefined, so the empty group is refused first.
    if (m_Membros.empty())
        throw std::invalid_argument("GrupoDisc::IsMesmaTurma: grupo vazio");
    TurmaHorario* primeira = m_Membros.front()->GetTurma();
    return std::all_of(m_Membros.begin(), m_Membros.end(),
                       [primeira](const DiscAtrib* d) { return d->GetTurma() == primeira; });
}
