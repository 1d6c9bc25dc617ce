/*
 * Describes the classes page as three rows, each binding its controls to one int member of
 * ParamOptimizacao; the base page builds them.
 */
#include "forms/OpcaoTurma.h"

#include "model/solucao/ParamOptimizacao.h"

namespace {

// Both lambdas capture just the pointer to member and receive the parameters when called, so one
// helper serves all three fields.
CPaginaOptimizacao::SLinha Limite(int check, int edit, int spin, const char* rotulo,
                                  int ParamOptimizacao::*campo, int comprimento, int maximo) {
    return {check,
            edit,
            spin,
            QString::fromUtf8(rotulo),
            [campo](const ParamOptimizacao& p) { return p.*campo; },
            [campo](ParamOptimizacao& p, int v) { p.*campo = v; },
            comprimento,
            0,
            0,
            maximo};
}

} // namespace

COpcaoTurma::COpcaoTurma(ParamOptimizacao* param, int numHoras, QWidget* parent)
    : CPaginaOptimizacao(param, QStringLiteral("Turmas"), parent) {
    // With 10 hours, the two maximum rows go up to 10 and the minimum row to 9.
    const int horas = static_cast<qint16>(numHoras);
    Constroi({Limite(1010, 1004, 1047, "Máximo de horas por &dia:", &ParamOptimizacao::NumTurmaMaxHorasDia, 2,
                     horas),
              Limite(1031, 1005, 1049,
                     "Má&ximo de horas seguidas:", &ParamOptimizacao::NumTurmaMaxHorasSeguidas, 2, horas),
              Limite(1032, 1006, 1050, "Mín&imo de horas seguidas:",
                     &ParamOptimizacao::NumTurmaMinHorasSeguidas, 1, horas - 1)},
             QStringLiteral("Horas Lectivas"));
}
