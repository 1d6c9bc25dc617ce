#pragma once

#include <QString>

#include <vector>

class ArmazemModelo;
class DiscAtrib;
class DiscTurmas;
class Turma;
class TurmaHorario;

// What the pickers read of an assignment document: its class records and class timetables, its
// joint subjects, and its look-ups of an assignment and of a class timetable. The assignment
// document implements it; the pickers know nothing more of it.
class CAtribDados {
public:
    virtual ~CAtribDados() = default;

    // The data store of the term (courses and course plans).
    virtual ArmazemModelo* GetArmazem() const = 0;
    virtual std::vector<Turma*> GetTurmasRegisto() const = 0;
    virtual std::vector<TurmaHorario*> GetTurmasHorario() const = 0;
    virtual std::vector<DiscTurmas*> GetDiscTurmas() const = 0;
    // The assignment of the class with that label (DiscAtrib::GetDescricao); null when none.
    virtual DiscAtrib* FindDiscAtrib(const QString& descricao, const QString& turma) const = 0;
    virtual TurmaHorario* FindTurmaHorario(const QString& turma) const = 0;
};
