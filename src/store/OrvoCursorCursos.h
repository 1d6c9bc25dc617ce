#pragma once

#include "store/OrvoCursor.h"

class CCurso;

// The cursor over the courses (table "Cursos"); a new course takes the lowest free Codigo.
class OrvoCursorCursos : public OrvoCursor {
public:
    explicit OrvoCursorCursos(TabHora* tabHora);

    CCurso* GetActual() const;
    void Apaga() override;
    // Both answer whether they were written (a refusal has been shown otherwise). A changed sigla
    // renames the course in the platform's course codes.
    bool Insere(const QString& sigla, const QString& designacao, const QString& codigoXml);
    bool Altera(const QString& sigla, const QString& designacao, const QString& codigoXml);
    bool Procura(const QString& numero, const QString& sigla);
};
