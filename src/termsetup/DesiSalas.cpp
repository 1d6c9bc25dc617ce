/*
 * Describes the options of the room timetables as a table and leaves the rest to CPaginaOpcoes.
 * Each row ties a control's number and label to the TEpoca getter and setter of its value.
 */
#include "termsetup/DesiSalas.h"

#include "model/Epoca.h"

// Rows with a second number and label offer two captions for one value: 1021 and 1022 share
// Leg_Salas_Fixa. The list after 1075 holds the legend's own controls; 1082, 1081 and 1096 stay
// out of it.
CDesiSalas::CDesiSalas(TabHora* tabHora, QWidget* parent)
    : CPaginaOpcoes(tabHora, QStringLiteral("Salas"),
                    {{1082, "Código dos Docentes", &TEpoca::GetSalas_Sigla_Turma,
                      &TEpoca::SetSalas_Sigla_Turma, 1081, "Sigla das Turmas"},
                     {1075, "&Legenda dos Docentes", &TEpoca::GetLegenda_Salas, &TEpoca::SetLegenda_Salas},
                     {1021, "&Flutuante", &TEpoca::GetLeg_Salas_Fixa, &TEpoca::SetLeg_Salas_Fixa, 1022,
                      "F&ixa no fim da página"},
                     {1072, "&Código dos Docentes", &TEpoca::GetLeg_Salas_Codigo_Docente,
                      &TEpoca::SetLeg_Salas_Codigo_Docente},
                     {1073, "N&ome das Docentes", &TEpoca::GetLeg_Salas_Nome_Docente,
                      &TEpoca::SetLeg_Salas_Nome_Docente},
                     {1096, "Tempos &não letivos", &TEpoca::GetTempos_Nao_Lectivos_Salas,
                      &TEpoca::SetTempos_Nao_Lectivos_Salas}},
                    1075, {1072, 1073, 1022, 1021}, parent) {
    OnInitDialog();
}
