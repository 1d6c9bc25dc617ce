#pragma once

#include "store/OrvoCursor.h"

class TSala;

// The cursor over the room types (table "TiposSala").
class OrvoCursorTipoSala : public OrvoCursor {
public:
    explicit OrvoCursorTipoSala(TabHora* tabHora);

    TSala* GetActual() const;
    void Apaga() override;
    // Both answer whether they were written (a refusal has been shown otherwise). A changed sigla
    // renames the type wherever a room or a subject names it.
    bool Insere(const QString& sigla, const QString& descricao);
    bool Altera(const QString& sigla, const QString& descricao);
    bool Procura(const QString& numero, const QString& sigla);
};
