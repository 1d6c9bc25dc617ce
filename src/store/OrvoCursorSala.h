#pragma once

#include "store/OrvoCursor.h"

class Sala;

// The cursor over the rooms (table "Salas").
class OrvoCursorSala : public OrvoCursor {
public:
    explicit OrvoCursorSala(TabHora* tabHora);

    Sala* GetActual() const;
    void Apaga() override;
    // By record number text, else by sigla, else by the sigla of the room's type.
    bool Procura(const QString& numero, const QString& sigla, const QString& tipo);
};
