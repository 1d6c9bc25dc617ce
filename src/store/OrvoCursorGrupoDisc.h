#pragma once

#include "store/OrvoCursor.h"

class GrupoDisc;

// The cursor over the current solution's subject groups (table "AgrupamentoDisciplinas").
class OrvoCursorGrupoDisc : public OrvoCursor {
public:
    explicit OrvoCursorGrupoDisc(TabHora* tabHora);

    GrupoDisc* GetActual() const;
    // The group's rows of the current term, then the group (its members lose their link).
    void Apaga() override;
};
