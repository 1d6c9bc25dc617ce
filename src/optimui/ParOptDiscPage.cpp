/*
 * Sets up the page of subject weights as a table of seven rows; the base class does the showing,
 * editing and saving. Three rows may take the obligatory weight, the other four are soft.
 */
#include "optimui/ParOptDiscPage.h"

#include "model/solucao/ParamOptimizacao.h"

CParOptDiscPage::CParOptDiscPage(ParamOptimizacao* param, QWidget* parent)
    : CPaginaOptimizacao(param, QStringLiteral("Disciplinas"), parent) {
    SetRecalculaTotal(true);
    // The optional-subject row works on PesoTurmaDiscOpcao, a weight named with the class ones,
    // although it is shown on this page.
    Constroi(
        {LinhaPeso(1012, 1007, 1051, "Horas de 1ª escolha", ParamOptimizacao::PesoDiscHoras_1Esc, false),
         LinhaPeso(1014, 1008, 1052, "Horas de 2ª escolha", ParamOptimizacao::PesoDiscHoras_2Esc, false),
         LinhaPeso(1015, 1009, 1053, "Horas de 3ª escolha", ParamOptimizacao::PesoDiscHoras_3Esc, false),
         LinhaPeso(1024, 1025, 1058, "Espaçamento em disciplinas pré-marcadas",
                   ParamOptimizacao::PesoDiscEspacoAulas, true),
         LinhaPeso(1022, 1023, 1057, "Aulas em tempos proibidos", ParamOptimizacao::PesoDiscTemposProib,
                   true),
         LinhaPeso(1032, 1033, 1062, "Disciplinas de opção", ParamOptimizacao::PesoTurmaDiscOpcao, false),
         LinhaPeso(1020, 1021, 1056, "Aulas da mesma disciplina do mesmo dia",
                   ParamOptimizacao::PesoDiscAulasMesmaDisc, true)},
        QString(), NotaPesos());
}
