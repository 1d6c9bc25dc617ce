/*
 * Sets up the page of class weights as a table of eleven rows, which the base class shows, edits
 * and saves. Five rows may take the obligatory weight and six are soft.
 */
#include "optimui/ParOptTurPage.h"

#include "model/solucao/ParamOptimizacao.h"

CParOptTurPage::CParOptTurPage(ParamOptimizacao* param, QWidget* parent)
    : CPaginaOptimizacao(param, QStringLiteral("Turmas"), parent) {
    SetRecalculaTotal(true);
    // The control numbers are the same as on the teacher page, so a control must be looked up
    // within its page: check box 1011 is "Aulas sem sala" here and "Dias de aulas" there. What
    // ties a row to its value is the weight position, not the number.
    Constroi(
        {LinhaPeso(1010, 1004, 1047, "Total de furos", ParamOptimizacao::PesoTurmaFuros, false),
         LinhaPeso(1011, 1016, 1048, "Aulas sem sala", ParamOptimizacao::PesoTurmaAulasSemSala, false),
         LinhaPeso(1012, 1007, 1051, "Horas de 1ª escolha", ParamOptimizacao::PesoTurmaHoras_1Esc, false),
         LinhaPeso(1014, 1008, 1052, "Horas de 2ª escolha", ParamOptimizacao::PesoTurmaHoras_2Esc, false),
         LinhaPeso(1015, 1009, 1053, "Horas de 3ª escolha", ParamOptimizacao::PesoTurmaHoras_3Esc, false),
         LinhaPeso(1022, 1023, 1057, "Aulas em tempos proibidos", ParamOptimizacao::PesoTurmaTemposProib,
                   true),
         LinhaPeso(1017, 1013, 1054, "Max. de aulas por dia", ParamOptimizacao::PesoTurmaMaxAulasDia, true),
         LinhaPeso(1026, 1027, 1059, "Max. de aulas seguidas", ParamOptimizacao::PesoTurmaMaxAulasSeguidas,
                   true),
         LinhaPeso(1028, 1029, 1060, "Min. de aulas seguidas", ParamOptimizacao::PesoTurmaMinAulasSeguidas,
                   false),
         LinhaPeso(1036, 1037, 1064, "Aulas Sobrepostas", ParamOptimizacao::PesoTurmaAulasSobrepostas, true),
         LinhaPeso(1034, 1035, 1063, "Intervalo de almoço", ParamOptimizacao::PesoTurmaAlmoco, true)},
        QString(), NotaPesos());
}
