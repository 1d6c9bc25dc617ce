/*
 * Builds the teacher page from three limit rows, each tied by member pointer to one field of the
 * shared ParamOptimizacao.
 */
#include "optimui/OpcaoDocente.h"

#include "model/solucao/ParamOptimizacao.h"

COpcaoDocente::COpcaoDocente(ParamOptimizacao* param, int numHoras, QWidget* parent)
    : CPaginaOptimizacao(param, QStringLiteral("Docentes"), parent) {
    // With 10 hours a day the first two rows get the bounds 2 and 10, the minimum row 2 and 9.
    const int horas = static_cast<qint16>(numHoras);
    Constroi({LinhaLimite(1010, 1004, 1047, "Máximo de horas por &dia:", &ParamOptimizacao::NumDocMaxHorasDia,
                          2, horas),
              LinhaLimite(1031, 1005, 1049,
                          "Má&ximo de horas seguidas:", &ParamOptimizacao::NumDocMaxHorasSeguidas, 2, horas),
              LinhaLimite(1032, 1006, 1050, "Mín&imo de horas seguidas:",
                          &ParamOptimizacao::NumDocMinHorasSeguidas, 2, horas - 1)},
             QStringLiteral("Horas Letivas"));
}
