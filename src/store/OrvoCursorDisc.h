#pragma once

#include "store/OrvoCursor.h"
#include "store/TabHora.h"

class Disciplina;
class TEpoca;

// The cursor over the subjects (table "Disciplinas").
class OrvoCursorDisc : public OrvoCursor {
public:
    explicit OrvoCursorDisc(TabHora* tabHora);

    Disciplina* GetActual() const;
    void Apaga() override;
    // The room-type siglas by lesson type: theoretical, practical, theoretical/practical,
    // laboratory, seminar, internship, tutorial, field work (TabHora::TiposSalaDisciplina). Both
    // answer whether they were written (a refusal has been shown otherwise); a changed sigla
    // renames the subject in every row of every term that names it.
    bool Insere(const QString& sigla, const QString& nome, int teorica, int pratica,
                const TabHora::TiposSalaDisciplina& tipos, TEpoca* epocaInicio, TEpoca* epocaFim,
                const QString& codigo);
    bool Altera(const QString& sigla, const QString& nome, int teorica, int pratica,
                const TabHora::TiposSalaDisciplina& tipos, TEpoca* epocaInicio, TEpoca* epocaFim,
                const QString& codigo);
    // By record number text, else by sigla, else by the beginning of the name (case kept).
    bool Procura(const QString& numero, const QString& sigla, const QString& nome);
};
