#pragma once

#include "model/DiscAtrib.h"
#include "store/OrvoCursorDiscDoc.h"

#include <QString>

#include <vector>

// The class's teachers form on one of its subjects (named as the form lists it, "POR (T)"): the
// teachers listed saved, as its F7 does. False when the class has no such subject or the save is
// refused.
inline bool GravaDocentesDaDisciplina(TabHora* tab, TurmaHorario* turma, const QString& disciplina,
                                      std::vector<int> numeros) {
    OrvoCursorDiscDoc cursor(tab, turma);
    for (cursor.MoveFirst(); cursor.GetActual() && cursor.GetActual()->GetNome() != disciplina;)
        cursor.MoveNext();
    return cursor.GetActual() && cursor.Grava(numeros);
}
