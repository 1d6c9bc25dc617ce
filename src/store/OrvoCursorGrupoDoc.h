#pragma once

#include "store/OrvoCursor.h"

class CGrupoDoc;

// The cursor over the teacher groups (table "GrupoDocentes"); a new group takes the lowest free IDGrupo.
class OrvoCursorGrupoDoc : public OrvoCursor {
public:
    explicit OrvoCursorGrupoDoc(TabHora* tabHora);

    CGrupoDoc* GetActual() const;
    void Apaga() override;
    void Insere(const QString& codigo, const QString& descricao);
    void Altera(const QString& codigo, const QString& descricao);
    bool Procura(const QString& numero, const QString& codigo);
};
