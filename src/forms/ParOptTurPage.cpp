/*
 * Builds the classes page of the optimisation parameters. Its rows reach their weights by
 * position, through GetPeso and SetPeso of the ParamOptimizacao given to the constructor, and
 * Constroi of the base page receives them together with the note.
 */
#include "forms/ParOptTurPage.h"

#include "model/solucao/ParamOptimizacao.h"

namespace {

// Total de furos is soft, so its box stops at 9 and cannot reach the mandatory weight; Aulas
// Sobrepostas is hard and may go up to 10.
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

// The number in the text comes from the same constant that limits the hard rows, so the note and
// the limit stay in step.
QString Nota() {
    return QStringLiteral(
               "Quanto maior for o valor introduzido na opção seleccionada maior será a otimização da "
               "opção correspondente. Se for permitido introduzir o valor de %1, isso significa que "
               "essa opção passa a obrigatória.")
        .arg(ParamOptimizacao::PesoObrigatorio);
}

} // namespace

CParOptTurPage::CParOptTurPage(ParamOptimizacao* param, QWidget* parent)
    : CPaginaOptimizacao(param, QStringLiteral("Turmas"), parent) {
    SetRecalculaTotal(true);
    // The last argument of a row decides whether the user may make it mandatory. Some labels and
    // ids match those of the subjects page, but the positions are the class ones, so a row copied
    // between the pages needs its constant changed.
    Constroi(
        {Peso(1010, 1004, 1047, "Total de furos", ParamOptimizacao::PesoTurmaFuros, false),
         Peso(1011, 1016, 1048, "Aulas sem sala", ParamOptimizacao::PesoTurmaAulasSemSala, false),
         Peso(1012, 1007, 1051, "Horas de 1ª escolha", ParamOptimizacao::PesoTurmaHoras_1Esc, false),
         Peso(1014, 1008, 1052, "Horas de 2ª escolha", ParamOptimizacao::PesoTurmaHoras_2Esc, false),
         Peso(1015, 1009, 1053, "Horas de 3ª escolha", ParamOptimizacao::PesoTurmaHoras_3Esc, false),
         Peso(1022, 1023, 1057, "Aulas em tempos proibidos", ParamOptimizacao::PesoTurmaTemposProib, true),
         Peso(1017, 1013, 1054, "Max. de aulas por dia", ParamOptimizacao::PesoTurmaMaxAulasDia, true),
         Peso(1026, 1027, 1059, "Max. de aulas seguidas", ParamOptimizacao::PesoTurmaMaxAulasSeguidas, true),
         Peso(1028, 1029, 1060, "Min. de aulas seguidas", ParamOptimizacao::PesoTurmaMinAulasSeguidas, false),
         Peso(1036, 1037, 1064, "Aulas Sobrepostas", ParamOptimizacao::PesoTurmaAulasSobrepostas, true),
         Peso(1034, 1035, 1063, "Intervalo de almoço", ParamOptimizacao::PesoTurmaAlmoco, true)},
        QString(), Nota());
}
