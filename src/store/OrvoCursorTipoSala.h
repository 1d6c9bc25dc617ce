#pragma once

#include "store/OrvoCursor.h"

class TSala;

// The cursor over the room types (table "TiposSala").
class OrvoCursorTipoSala : public OrvoCursor {
public:
    explicit OrvoCursorTipoSala(TabHora* tabHora);

    TSala* GetActual() const;
    void Apaga() override;
    void Insere(const QString& sigla, const QString& descricao);
    void Altera(const QString& sigla, const QString& descricao);
    bool Procura(const QString& numero, const QString& sigla);
};
