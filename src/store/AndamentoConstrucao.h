#pragma once

#include "model/solucao/EtapaBuild.h"

#include <QtGlobal>

// What a build of a term's model (TabHora::ConstroiModelo) tells while it runs: how far it has
// gone, between two rows of the assignment, duration, teacher and lesson tables it reads, two
// class timetables it checks and two classes or modules that each step of the solution's build
// goes through. A large term takes seconds to build, and a window waiting for it
// (an import's) would otherwise answer nothing until it ends.
//
// The build runs on the caller's thread and goes on whatever happens here: the receiver may let
// its window repaint and take its events, but must start nothing that reads the term being built
// or changes the data store, nor stop the build.
class CAndamentoConstrucao {
public:
    virtual ~CAndamentoConstrucao() = default;
    // `feitos` of `total` steps of the build done (total stays the same within one build).
    virtual void Constroi(qint64 feitos, qint64 total) = 0;
    // The solution's build has come to the next of its steps; that step's reports follow.
    virtual void EtapaSolucao(EEtapaBuild) {}
};
