/*
 * Builds the subjects page of the optimisation parameters. Peso turns the position of one weight
 * in ParamOptimizacao into a row: three control ids, a label, and callbacks that read and write
 * that weight. The constructor passes the rows and the explanatory note to Constroi of the base
 * page.
 */
#include "forms/ParOptDiscPage.h"

#include "model/solucao/ParamOptimizacao.h"

namespace {

// pos is captured by value because both callbacks leave this function inside the row. A soft row
// ends in 1, 0, 1, 9 and a hard one in 2, 10, 1, 10.
CPaginaOptimizacao::SLinha Peso(int check, int edit, int spin, const char* rotulo, int pos,
                                bool obrigatorio) {
    // Soft weights take one digit, 1 to 9; hard ones two, at most 10.
    return {check,
            edit,
            spin,
            QString::fromUtf8(rotulo),
            [pos](const ParamOptimizacao& p) { return p.GetPeso(pos); },
            [pos](ParamOptimizacao& p, int v) { p.SetPeso(pos, v); },
            obrigatorio ? 2 : 1,
            obrigatorio ? ParamOptimizacao::PesoObrigatorio : 0,
            1,
            obrigatorio ? ParamOptimizacao::PesoObrigatorio : 9};
}

QString Nota() {
    return QStringLiteral(
               "Quanto maior for o valor introduzido na opção seleccionada maior será a otimização da "
               "opção correspondente. Se for permitido introduzir o valor de %1, isso significa que "
               "essa opção passa a obrigatória.")
        .arg(ParamOptimizacao::PesoObrigatorio);
}

} // namespace

CParOptDiscPage::CParOptDiscPage(ParamOptimizacao* param, QWidget* parent)
    : CPaginaOptimizacao(param, QStringLiteral("Disciplinas"), parent) {
    SetRecalculaTotal(true);
    // The control ids are unique within this page only: 1012, 1007 and 1051 also serve on the
    // classes page.
    Constroi(
        {Peso(1012, 1007, 1051, "Horas de 1ª escolha", ParamOptimizacao::PesoDiscHoras_1Esc, false),
         Peso(1014, 1008, 1052, "Horas de 2ª escolha", ParamOptimizacao::PesoDiscHoras_2Esc, false),
         Peso(1015, 1009, 1053, "Horas de 3ª escolha", ParamOptimizacao::PesoDiscHoras_3Esc, false),
         Peso(1024, 1025, 1058, "Espaçamento em disciplinas pré-marcadas",
              ParamOptimizacao::PesoDiscEspacoAulas, true),
         Peso(1022, 1023, 1057, "Aulas em tempos proibidos", ParamOptimizacao::PesoDiscTemposProib, true),
         Peso(1032, 1033, 1062, "Disciplinas de opção", ParamOptimizacao::PesoTurmaDiscOpcao, false),
         Peso(1020, 1021, 1056, "Aulas da mesma disciplina do mesmo dia",
              ParamOptimizacao::PesoDiscAulasMesmaDisc, true)},
        QString(), Nota());
}
