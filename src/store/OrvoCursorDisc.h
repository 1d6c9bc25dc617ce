#pragma once

#include "store/OrvoCursor.h"

class Disciplina;

// The cursor over the subjects (table "Disciplinas").
class OrvoCursorDisc : public OrvoCursor {
public:
    explicit OrvoCursorDisc(TabHora* tabHora);

    Disciplina* GetActual() const;
    void Apaga() override;
    // By record number text, else by sigla, else by the beginning of the name (case kept).
    bool Procura(const QString& numero, const QString& sigla, const QString& nome);
};
