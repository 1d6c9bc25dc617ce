#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class CAtribDados;
class DiscAtrib;
class ProfessorHorario;
class TabHora;
class TEpoca;
class TurmaHorario;
struct ReportLinha;
class ReportTable;

// What the report lists share of the current solution. They read it and never change it: the
// orders are the lists' own copies.
namespace ReportListas {

// The current solution's class timetables in sigla order (nulls left out); none without one.
std::vector<TurmaHorario*> TurmasOrdenadas(const TabHora* tab);
// Its teacher timetables by code (or by name), ascending; nulls left out.
std::vector<ProfessorHorario*> ProfessoresOrdenados(const TabHora* tab, bool porNome = false);
// Whether the class (teacher) has a record active in the term.
bool TurmaActiva(const TurmaHorario* turma, const TEpoca* epoca);
bool ProfessorActivo(const ProfessorHorario* professor, const TEpoca* epoca);
// The teacher's code, empty without a record.
QString CodigoProfessor(const ProfessorHorario* professor);
// Whether the term counts extra hours, and whether it is a term (not a week) with weeks.
bool ContaHorasExtra(const TEpoca* epoca);
bool TemSemanas(const TEpoca* epoca);
// The hours of every support kind 1 .. the term's number of extra hours, when the term counts
// them; 0 otherwise.
double HorasApoio(const ProfessorHorario* professor, const TEpoca* epoca);
// The export's week fields of the assignment lists: "HorasTotais" and each week's start date
// ("dd/mm/yyyy"), when a document is given and the term has weeks; none otherwise.
QStringList CabecalhoSemanas(const TabHora* tab, const CAtribDados* doc);
// With week fields, the column "Horas Totais" (descending first); the export's heading: the
// columns' headings, then the week fields.
void ColunasSemanas(ReportTable& tabela, const QStringList& semanas);
// The assignment's hours over the weeks, then in each week ("%.2f"; a week without hours empty
// unless `zeros`).
QStringList HorasSemanas(const TabHora* tab, const CAtribDados* doc, const DiscAtrib* disc, bool zeros);
// The settings of an assignment as the assignment lists show them: weekly hours, lessons,
// students, "Sim" for an option, the preferred room.
QStringList Definicoes(const DiscAtrib* disc);
// A double click on the line opens the class (the teacher).
void AbreTurma(ReportLinha& linha, const TurmaHorario* turma);
void AbreProfessor(ReportLinha& linha, const ProfessorHorario* professor);

} // namespace ReportListas
