#pragma once

#include "store/OrvoCursor.h"

class TEpoca;
class Turma;

// The cursor over the classes (table "Turmas"), with each class's course plan (PlanoCursos) in
// the term given. The class and its plan are written in one transaction.
class OrvoCursorTurma : public OrvoCursor {
public:
    explicit OrvoCursorTurma(TabHora* tabHora);

    Turma* GetActual() const;
    void Apaga() override;
    // Inserts and updates answer whether they were written (a refusal has been shown otherwise). A
    // changed sigla renames the class in every row of every term that names it.
    bool Insere(const QString& sigla, const QString& titulo, TEpoca* epocaFim, int codigoCurso, int anoCurso,
                int numEpoca);
    bool Altera(const QString& sigla, const QString& titulo, TEpoca* epocaFim, int codigoCurso, int anoCurso,
                int numEpoca);
    bool Procura(const QString& numero, const QString& sigla);
    // Only with a current term: a course code below 1 deletes the class's plan row of the term,
    // else the row is inserted or updated. False after a database error (shown, nothing written).
    bool GravaPlanoCurso(const Turma* turma, int codigoCurso, int anoCurso, int numEpoca);

private:
    // Whether the values are the class's as it is, its plan included where the update writes one:
    // in the current term, when numEpoca is its number (the read of another database writes none).
    bool IsIgual(const Turma& t, const QString& sigla, const QString& titulo, const TEpoca* epocaFim,
                 int codigoCurso, int anoCurso, int numEpoca) const;
};
