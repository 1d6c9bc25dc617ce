#pragma once

#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"

class Modulo;

// The identity tests of the search's hot paths: the model's IsMesmaTurma and IsMesmaDisc, decided
// by the identity keys that the search's problem data gave the classes and assignments when it
// was built (integers, no text), and by the model's own tests for what has no key.

inline bool MesmaTurma(const TurmaHorario* a, const TurmaHorario* b) {
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    const int ka = a->GetChaveIdentidade();
    const int kb = b->GetChaveIdentidade();
    return ka >= 0 && kb >= 0 ? ka == kb : a->IsMesmaTurma(b);
}

inline bool MesmaDisc(const DiscAtrib* a, const DiscAtrib* b) {
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    const int ka = a->GetChaveIdentidade();
    const int kb = b->GetChaveIdentidade();
    return ka >= 0 && kb >= 0 ? ka == kb : a->IsMesmaDisc(b);
}

// Modulo::IsDaTurma, IsDaDisciplina and IsMesmaDisciplina (not exact) by the keys; a composite
// answers for its members.
bool ModuloDaTurma(const Modulo* m, const TurmaHorario* turma);
bool ModuloDaDisciplina(const Modulo* m, const DiscAtrib* disc);
bool MesmaDisciplina(const Modulo* a, const Modulo* b);
