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
// The settings columns of the assignment lists: weekly hours, lessons, students, option and
// preferred room (the last two descending first); with a document in a term with calendar
// weeks, "Horas Totais" (descending first), and the export's heading gets "HorasTotais" and each
// week's start date.
void ColunasDefinicoes(ReportTable& tabela, const TabHora* tab, const CAtribDados* doc);
// A line of those lists: the first cells, the assignment's settings and, with the week columns,
// its hours over the weeks, then (exported only) in each week ("%.2f"; a week without hours
// empty unless `zeros`).
void LinhaDefinicoes(ReportTable& tabela, const QStringList& inicio, const DiscAtrib* disc,
                     const TabHora* tab, const CAtribDados* doc, bool zeros);
// A double click on the line opens the class (the teacher).
void AbreTurma(ReportLinha& linha, const TurmaHorario* turma);
void AbreProfessor(ReportLinha& linha, const ProfessorHorario* professor);

// The key of a line computed from a teacher (its number), and the teacher's timetable that the
// current solution holds under it now; null when the teacher has gone.
void ChaveProfessor(ReportLinha& linha, const ProfessorHorario* professor);
ProfessorHorario* ProfessorDaChave(const TabHora* tab, const ReportLinha& linha);
// The same for a class's subject assignment: the class's sigla, the subject's, the lesson type
// and the division.
void ChaveDisciplina(ReportLinha& linha, const TurmaHorario* turma, const DiscAtrib* disc);
DiscAtrib* DisciplinaDaChave(const TabHora* tab, const ReportLinha& linha);

} // namespace ReportListas
