/*
 * Puts the class page, then the teacher page, over one shared param; Aplica visits them in that
 * order.
 */
#include "optimui/OpcaoSheet.h"

#include "optimui/OpcaoDocente.h"
#include "optimui/OpcaoTurma.h"

COpcaoSheet::COpcaoSheet(ParamOptimizacao* param, int numHoras, const QString& titulo, QWidget* parent)
    : CFolhaOptimizacao(titulo, parent) {
    AddPagina(new COpcaoTurma(param, numHoras, this));
    AddPagina(new COpcaoDocente(param, numHoras, this));
}
