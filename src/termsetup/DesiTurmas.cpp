/*
 * Describes the options of the class timetables as a table for CPaginaOpcoes, pairing each control
 * with the TEpoca getter and setter of its value.
 */
#include "termsetup/DesiTurmas.h"

#include "model/Epoca.h"

// Control numbers are particular to a page: 1072 is the subjects' option here and the teachers'
// code on the rooms page. The list after 1075 names every other control except 1096, so a new
// legend option needs an entry in the table and one in that list.
CDesiTurmas::CDesiTurmas(TabHora* tabHora, QWidget* parent)
    : CPaginaOpcoes(
          tabHora, QStringLiteral("Turmas"),
          {{1075, "&Legenda das Disciplinas", &TEpoca::GetLegenda_Turmas, &TEpoca::SetLegenda_Turmas},
           {1021, "&Flutuante", &TEpoca::GetLeg_Turmas_Fixa, &TEpoca::SetLeg_Turmas_Fixa, 1022,
            "Fi&xa no fim da página"},
           {1072, "&Sigla das Disciplinas", &TEpoca::GetLeg_Turmas_Sigla_Disciplina,
            &TEpoca::SetLeg_Turmas_Sigla_Disciplina},
           {1073, "Nome das D&isciplinas", &TEpoca::GetLeg_Turmas_Nome_Disciplina,
            &TEpoca::SetLeg_Turmas_Nome_Disciplina},
           {1077, "&Código dos D&ocentes", &TEpoca::GetLeg_Turmas_Codigo_Docentes,
            &TEpoca::SetLeg_Turmas_Codigo_Docentes},
           {1074, "Nome dos D&ocentes", &TEpoca::GetLeg_Turmas_Nome_Docente,
            &TEpoca::SetLeg_Turmas_Nome_Docente},
           {1076, "Diretor &Turma", &TEpoca::GetLeg_Turmas_Director_Turma,
            &TEpoca::SetLeg_Turmas_Director_Turma},
           {1096, "Tempos &não letivos", &TEpoca::GetTempos_Nao_Lectivos_Turmas,
            &TEpoca::SetTempos_Nao_Lectivos_Turmas}},
          1075, {1076, 1074, 1073, 1072, 1022, 1021, 1077}, parent) {
    OnInitDialog();
}
