#pragma once

#include <QString>

#include <functional>

class GrelhaSemanal;
class TemHorario;

// An open timetable window, other than the one put back by a revert, that holds changes of a
// timetable not yet saved: its title (empty: none) and, for a class window, the copy that class
// goes back to (null otherwise), should its changes be a subject group's edit alone that goes back
// with the revert.
struct SJanelaAlterada {
    QString titulo;
    const GrelhaSemanal* copia = nullptr;
};

// What the windows answer a revert about a timetable.
using JanelaComAlteracoes = std::function<SJanelaAlterada(const TemHorario* horario)>;
