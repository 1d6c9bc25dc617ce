#pragma once

#include "store/OrvoCursor.h"

class CGrupoDoc;

// The cursor over the teacher groups (table "GrupoDocentes"); a new group takes the lowest free IDGrupo.
class OrvoCursorGrupoDoc : public OrvoCursor {
public:
    explicit OrvoCursorGrupoDoc(TabHora* tabHora);

    CGrupoDoc* GetActual() const;
    void Apaga() override;
    // Both answer whether they were written (a refusal has been shown otherwise).
    bool Insere(const QString& codigo, const QString& descricao);
    bool Altera(const QString& codigo, const QString& descricao);
    bool Procura(const QString& numero, const QString& codigo);
};
