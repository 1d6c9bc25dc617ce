#pragma once

#include "store/OrvoCursor.h"

class CCurso;

// The cursor over the courses (table "Cursos"); a new course takes the lowest free Codigo.
class OrvoCursorCursos : public OrvoCursor {
public:
    explicit OrvoCursorCursos(TabHora* tabHora);

    CCurso* GetActual() const;
    void Apaga() override;
    void Insere(const QString& sigla, const QString& designacao, const QString& codigoXml);
    void Altera(const QString& sigla, const QString& designacao, const QString& codigoXml);
    bool Procura(const QString& numero, const QString& sigla);
};
