#pragma once

#include <QString>

#include <vector>

class ArmazemModelo;
class DiscAtrib;
class DiscTurmas;
class Turma;
class TurmaHorario;

// What the pickers and the lists read of an assignment document: its class records and class
// timetables, its joint subjects, its look-ups of an assignment and of a class timetable, the
// hours of an assignment per calendar week and the stored values of a spacing rule. The
// assignment document implements it; the pickers and lists know nothing more of it.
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
    // The assignment's weekly hours in one calendar week (term number), and summed over the
    // current term's weeks; 0 after a database error (shown).
    virtual double GetHorasMax(const DiscAtrib* disc, int numEpocaSemana) const = 0;
    virtual double GetHorasMaxTotal(const DiscAtrib* disc) const = 0;
    // The stored days and hours of spacing rule `numero` in the current term; false for a
    // negative number, without a row, or after a database error (logged).
    virtual bool GetEspacamento(int numero, int& dias, int& horas) const = 0;
};
