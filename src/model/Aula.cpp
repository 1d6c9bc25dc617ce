/*
 * Compares lesson items by their subject assignment, finds their term through it and copies them
 * by kind. The derived lessons build their own comparisons on IsSame.
 */
#include "model/Aula.h"

#include "model/AulaApoio.h"
#include "model/AulaPrf.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/Links.h"

bool Aula::IsSame(const Obj* other) const {
    return links::IsMesmaDisc(m_pDisc, other->GetDiscAtrib());
}

bool Aula::IsLess(const Obj* other) const {
    return links::IsMenorDisc(m_pDisc, other->GetDiscAtrib());
}

bool Aula::IsOf(const TurmaHorario*) const {
    return false;
}

TEpoca* Aula::GetEpoca() const {
    return m_pDisc ? links::GetEpocaDisc(m_pDisc) : nullptr;
}

Aula* Aula::Clone(const Aula* aula) {
    // The stored kind chooses the class to copy, so it must match the object's real type for the
    // casts to hold. A bare item, kind 0, gives null; the caller owns the copy.
    switch (aula->GetTipo()) {
    case TIPO_TURMA:
        return new AulaTurma(*static_cast<const AulaTurma*>(aula));
    case TIPO_SALA:
        return new AulaSala(*static_cast<const AulaSala*>(aula));
    case TIPO_PROFESSOR:
        return new AulaPrf(*static_cast<const AulaPrf*>(aula));
    case TIPO_APOIO:
        return new AulaApoio(*static_cast<const AulaApoio*>(aula));
    default:
        return nullptr;
    }
}
