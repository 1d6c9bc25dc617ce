#pragma once

#include "store/OrvoCursor.h"

class Sala;
class TEpoca;

// The cursor over the rooms (table "Salas").
class OrvoCursorSala : public OrvoCursor {
public:
    explicit OrvoCursorSala(TabHora* tabHora);

    Sala* GetActual() const;
    void Apaga() override;
    // Inserts and updates answer whether they were written (a refusal has been shown otherwise).
    // A room active in the current term gets its timetable at once (the solution is then marked
    // not built).
    bool Insere(const QString& sigla, const QString& tipo, int capacidade, TEpoca* epocaInicio,
                TEpoca* epocaFim, const QString& codigo);
    // A changed sigla renames the room in every row of every term that names it (its legend,
    // lessons, marks, preferred rooms, meeting rooms, platform codes).
    bool Altera(const QString& sigla, const QString& tipo, int capacidade, TEpoca* epocaInicio,
                TEpoca* epocaFim, const QString& codigo);
    // By record number text, else by sigla, else by the sigla of the room's type.
    bool Procura(const QString& numero, const QString& sigla, const QString& tipo);
};
