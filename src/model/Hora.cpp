/*
 * Manages the lessons of one hour cell and the record of what changed in it. Adding or removing a
 * lesson sets the changed mark and passes the lesson to NotaAulaAlterada, which notes its class.
 * That note reads the lesson's assignment, so it has to come before the delete. An owning cell
 * deletes the lessons it drops, which leaves the caller's pointer dangling; a cell that does not
 * own them only unlinks them.
 */
#include "model/Hora.h"

#include "model/Aula.h"
#include "model/AulaApoio.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Links.h"

#include <algorithm>

Hora::Hora(int hora) : m_nHora(hora) {}

Hora::Hora(Aula* aula, int hora) : m_nHora(hora) {
    m_aulas.push_back(aula);
    NotaAulaAlterada(aula);
}

Hora::Hora(const Hora& other)
    : m_nHora(other.m_nHora), m_nEscolha(other.m_nEscolha), m_bProibida(other.m_bProibida),
      m_bReservada(other.m_bReservada), m_bAlterada(other.m_bAlterada),
      m_TurmasAulasAlteradas(other.m_TurmasAulasAlteradas), m_bOwner(other.m_bOwner),
      m_bAlmoco(other.m_bAlmoco), m_bIntervalo(other.m_bIntervalo) {
    CopyItemsFrom(other);
}

Hora& Hora::operator=(const Hora& other) {
    // Without this test a self-assignment would destroy the lessons before copying them.
    if (this == &other)
        return *this;
    // Must run before m_bOwner is overwritten: the old flag decides whether the old lessons are
    // deleted.
    DestroyItems();
    m_nHora = other.m_nHora;
    m_nEscolha = other.m_nEscolha;
    m_bProibida = other.m_bProibida;
    m_bReservada = other.m_bReservada;
    m_bAlterada = other.m_bAlterada;
    m_TurmasAulasAlteradas = other.m_TurmasAulasAlteradas;
    m_bOwner = other.m_bOwner;
    m_bAlmoco = other.m_bAlmoco;
    m_bIntervalo = other.m_bIntervalo;
    CopyItemsFrom(other);
    return *this;
}

Hora::~Hora() {
    DestroyItems();
}

void Hora::CopyItemsFrom(const Hora& other) {
    m_aulas.reserve(other.m_aulas.size());
    for (const Aula* a : other.m_aulas) {
        // Lessons are cloned because two owning cells sharing one would both delete it. A null
        // clone is skipped.
        if (Aula* copy = Aula::Clone(a))
            m_aulas.push_back(copy);
    }
}

void Hora::DestroyItems() {
    if (m_bOwner) {
        for (Aula* a : m_aulas)
            delete a;
    }
    m_aulas.clear();
}

void Hora::NotaAulaAlterada(const Aula* aula) {
    const DiscAtrib* disc = aula ? aula->GetDiscAtrib() : nullptr;
    if (!disc)
        return;
    const TurmaHorario* turma = disc->GetTurma();
    // A class is listed once however many of its lessons move; an assignment without a class is
    // noted as null.
    if (std::find(m_TurmasAulasAlteradas.begin(), m_TurmasAulasAlteradas.end(), turma) ==
        m_TurmasAulasAlteradas.end())
        m_TurmasAulasAlteradas.push_back(turma);
}

void Hora::GravaAulasTurma(const TurmaHorario* turma) {
    // With A and B noted, writing A leaves B and null, and writing B then leaves just the null.
    // The null keeps IsAulasAlteradas true, and EsqueceAulasTurma for A finds nothing more to
    // drop. A class not noted here adds no null.
    if (turma && std::erase(m_TurmasAulasAlteradas, turma) > 0 &&
        std::find(m_TurmasAulasAlteradas.begin(), m_TurmasAulasAlteradas.end(), nullptr) ==
            m_TurmasAulasAlteradas.end())
        m_TurmasAulasAlteradas.push_back(nullptr);
}

void Hora::AddAula(Aula* aula) {
    m_aulas.insert(m_aulas.begin(), aula);
    m_bAlterada = true;
    NotaAulaAlterada(aula);
}

int Hora::RemoveAula(Aula* aula) {
    auto it = std::find(m_aulas.begin(), m_aulas.end(), aula);
    if (it == m_aulas.end())
        return 0;
    m_aulas.erase(it);
    NotaAulaAlterada(aula);
    if (m_bOwner)
        delete aula;
    m_bAlterada = true;
    return 1;
}

int Hora::RemoveAulaDisc(const DiscAtrib* disc) {
    // Support lessons and reservations have no assignment and belong to none.
    if (!disc)
        return 0;
    for (auto it = m_aulas.begin(); it != m_aulas.end(); ++it) {
        if ((*it)->GetDiscAtrib() == disc) {
            // Keep the pointer, since the iterator is no longer valid after the erase.
            Aula* a = *it;
            m_aulas.erase(it);
            NotaAulaAlterada(a);
            if (m_bOwner)
                delete a;
            m_bAlterada = true;
            return 1;
        }
    }
    return 0;
}

int Hora::RemoveAllAulas() {
    // Counted first, as DestroyItems empties the list. The cell is marked changed even when the
    // count is 0.
    const int n = GetCount();
    for (const Aula* a : m_aulas)
        NotaAulaAlterada(a);
    DestroyItems();
    m_bAlterada = true;
    return n;
}

int Hora::Limpar() {
    const int n = RemoveAllAulas();
    m_bProibida = false;
    m_nEscolha = 0;
    m_bAlmoco = false;
    m_bIntervalo = false;
    return n;
}

bool Hora::IsAulaFixa() const {
    for (const Aula* a : m_aulas) {
        if (a->GetTipo() == Aula::TIPO_TURMA && static_cast<const AulaTurma*>(a)->IsFixa())
            return true;
    }
    return false;
}

void Hora::SetAulaFixa(bool fixa) {
    for (Aula* a : m_aulas) {
        if (a->GetTipo() == Aula::TIPO_TURMA)
            static_cast<AulaTurma*>(a)->SetFixa(fixa);
    }
}

bool Hora::HasAulaCom(int codigo) const {
    for (const Aula* a : m_aulas) {
        if (a->GetTipo() == Aula::TIPO_APOIO && static_cast<const AulaApoio*>(a)->GetCodigo() == codigo)
            return true;
    }
    return false;
}

bool Hora::HasAulaDiscSala(const DiscAtrib* disc, const SalaHorario* sala) const {
    for (const Aula* a : m_aulas) {
        if (!links::IsMesmaDisc(a->GetDiscAtrib(), disc))
            continue;
        // A lesson of another type matches whatever its room. A class lesson needs that very room
        // object, so a null room matches class lessons without one.
        if (a->GetTipo() != Aula::TIPO_TURMA || static_cast<const AulaTurma*>(a)->GetSala() == sala)
            return true;
    }
    return false;
}
