/*
 * Answers whether a module belongs to a class or a subject by descending through composite modules
 * to simple ones, where the key comparisons decide. The first match ends the search.
 */
#include "optim/candidato/Identidade.h"

#include "model/solucao/Modulo.h"
#include "model/solucao/ModuloComposto.h"

namespace {

// The cast is unchecked, so callers must have seen IsComposto answer true first.
const std::vector<Modulo*>& Membros(const Modulo* m) {
    return static_cast<const ModuloComposto*>(m)->GetMembros();
}

} // namespace

bool ModuloDaTurma(const Modulo* m, const TurmaHorario* turma) {
    if (!m->IsComposto())
        return MesmaTurma(m->GetTurmaHorario(), turma);
    for (const Modulo* membro : Membros(m)) {
        if (ModuloDaTurma(membro, turma))
            return true;
    }
    return false;
}

bool ModuloDaDisciplina(const Modulo* m, const DiscAtrib* disc) {
    if (!m->IsComposto())
        return MesmaDisc(m->GetDiscAtrib(), disc);
    for (const Modulo* membro : Membros(m)) {
        if (ModuloDaDisciplina(membro, disc))
            return true;
    }
    return false;
}

bool MesmaDisciplina(const Modulo* a, const Modulo* b) {
    if (!b)
        return false;
    // Unfolding a first leaves b whole: two composites match as soon as one simple member of each
    // shares a subject.
    if (a->IsComposto()) {
        for (const Modulo* membro : Membros(a)) {
            if (MesmaDisciplina(membro, b))
                return true;
        }
        return false;
    }
    if (!b->IsComposto())
        return MesmaDisc(a->GetDiscAtrib(), b->GetDiscAtrib());
    // A simple module against a composite: one of the composite's members is of its subject.
    return ModuloDaDisciplina(b, a->GetDiscAtrib());
}
