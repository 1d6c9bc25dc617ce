#pragma once

#include "store/OrvoCursor.h"

class Categ;

// The cursor over the teacher categories (table "Categorias"). The sigla is stored trimmed.
class OrvoCursorCateg : public OrvoCursor {
public:
    explicit OrvoCursorCateg(TabHora* tabHora);

    Categ* GetActual() const;
    void Apaga() override;
    // The new category becomes current; a refusal has been shown and changes nothing. Both answer
    // whether they were written.
    bool Insere(const QString& sigla, double maxHoras, double maxHorasDia, const QString& descricao);
    bool Altera(const QString& sigla, double maxHoras, double maxHorasDia, const QString& descricao);
    // By record number text, else by sigla (exact).
    bool Procura(const QString& numero, const QString& sigla);
};
