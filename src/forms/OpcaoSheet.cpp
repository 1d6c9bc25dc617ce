/*
 * Assembles the options sheet, classes page before teachers page, both given the same parameters
 * and hour count.
 */
#include "forms/OpcaoSheet.h"

#include "forms/OpcaoDocente.h"
#include "forms/OpcaoTurma.h"

COpcaoSheet::COpcaoSheet(ParamOptimizacao* param, int numHoras, const QString& titulo, QWidget* parent)
    : CFolhaOptimizacao(titulo, parent) {
    AddPagina(new COpcaoTurma(param, numHoras, this));
    AddPagina(new COpcaoDocente(param, numHoras, this));
}
