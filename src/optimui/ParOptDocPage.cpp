/*
 * Sets up the page of teacher weights as a table of eleven rows, which the base class shows, edits
 * and saves. Five rows may take the obligatory weight; the other six are soft and take a single
 * digit.
 */
#include "optimui/ParOptDocPage.h"

#include "model/solucao/ParamOptimizacao.h"

CParOptDocPage::CParOptDocPage(ParamOptimizacao* param, QWidget* parent)
    : CPaginaOptimizacao(param, QStringLiteral("Docentes"), parent) {
    // Aplica reads this flag: the record's total must follow the weights changed here.
    SetRecalculaTotal(true);
    // Rows appear in the order of this list, whatever their control numbers. The three numbers of
    // a row become the object names of its check box, edit box and up/down control.
    Constroi(
        {LinhaPeso(1010, 1004, 1047, "Total de furos", ParamOptimizacao::PesoDocFuros, false),
         LinhaPeso(1011, 1016, 1048, "Dias de aulas", ParamOptimizacao::PesoDocDiasAulas, false),
         LinhaPeso(1012, 1007, 1051, "Horas de 1ª escolha", ParamOptimizacao::PesoDocHoras_1Esc, false),
         LinhaPeso(1014, 1008, 1052, "Horas de 2ª escolha", ParamOptimizacao::PesoDocHoras_2Esc, false),
         LinhaPeso(1015, 1009, 1053, "Horas de 3ª escolha", ParamOptimizacao::PesoDocHoras_3Esc, false),
         LinhaPeso(1022, 1023, 1057, "Aulas em tempos proibidos", ParamOptimizacao::PesoDocTemposProib, true),
         LinhaPeso(1017, 1013, 1054, "Max. de aulas por dia", ParamOptimizacao::PesoDocMaxAulasDia, true),
         LinhaPeso(1026, 1027, 1059, "Max. de aulas seguidas", ParamOptimizacao::PesoDocMaxAulasSeguidas,
                   true),
         LinhaPeso(1028, 1029, 1060, "Min. de aulas seguidas", ParamOptimizacao::PesoDocMinAulasSeguidas,
                   false),
         LinhaPeso(1036, 1037, 1064, "Aulas Sobrepostas", ParamOptimizacao::PesoDocAulasSobrepostas, true),
         LinhaPeso(1034, 1035, 1063, "Intervalo de almoço", ParamOptimizacao::PesoDocAlmoco, true)},
        QString(), NotaPesos());
}
