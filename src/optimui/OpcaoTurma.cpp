/*
 * Builds the class page from three limit rows, each tied by member pointer to one field of the
 * shared ParamOptimizacao.
 */
#include "optimui/OpcaoTurma.h"

#include "model/solucao/ParamOptimizacao.h"

COpcaoTurma::COpcaoTurma(ParamOptimizacao* param, int numHoras, QWidget* parent)
    : CPaginaOptimizacao(param, QStringLiteral("Turmas"), parent) {
    // With 10 hours a day the first two rows get the bounds 2 and 10, the minimum row 1 and 9.
    const int horas = static_cast<qint16>(numHoras);
    Constroi({LinhaLimite(1010, 1004, 1047,
                          "Máximo de horas por &dia:", &ParamOptimizacao::NumTurmaMaxHorasDia, 2, horas),
              LinhaLimite(1031, 1005, 1049, "Má&ximo de horas seguidas:",
                          &ParamOptimizacao::NumTurmaMaxHorasSeguidas, 2, horas),
              LinhaLimite(1032, 1006, 1050, "Mín&imo de horas seguidas:",
                          &ParamOptimizacao::NumTurmaMinHorasSeguidas, 1, horas - 1)},
             QStringLiteral("Horas Lectivas"));
}
