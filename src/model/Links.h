#pragma once

#include <QString>

#include <vector>

class CSolucaoHorario;
class DiscAtrib;
class GrelhaSemanal;
class Modulo;
class ProfessorHorario;
class SalaHorario;
class TEpoca;
class TurmaHorario;

// What the grid, the lesson items and the room timetable read of the subject assignments,
// class and teacher timetables and the solution. Kept in one place so that the lower classes
// need only forward declarations of those higher ones.
namespace links {

// Assignments.
bool IsMesmaDisc(const DiscAtrib* a, const DiscAtrib* b);
bool IsMenorDisc(const DiscAtrib* a, const DiscAtrib* b);
QString GetDescricao(const DiscAtrib* disc);
QString GetNomeDisc(const DiscAtrib* disc);
int GetCorIndex(const DiscAtrib* disc);
TurmaHorario* GetTurmaDisc(const DiscAtrib* disc);
TEpoca* GetEpocaDisc(const DiscAtrib* disc);
const std::vector<ProfessorHorario*>& GetProfessores(const DiscAtrib* disc,
                                                     std::vector<ProfessorHorario*>& buffer);
QString GetSiglaDisciplina(const DiscAtrib* disc);
QString GetSiglaTipoAula(const DiscAtrib* disc);
int GetNumDivisao(const DiscAtrib* disc);
void ClearSalaDisc(DiscAtrib* disc, int dia, int hora, SalaHorario* sala);

// Class timetables.
bool IsMesmaTurma(const TurmaHorario* a, const TurmaHorario* b);
QString GetNomeTurma(const TurmaHorario* turma);
const GrelhaSemanal* GetGrelhaTurma(const TurmaHorario* turma);
void ClearSalaHora(TurmaHorario* turma, int dia, int hora, SalaHorario* sala);
// Appends the class's modules placed at (dia, hora, duracao) that use the room; returns true
// when one of them is fixed.
bool GetModulosSala(const TurmaHorario* turma, std::vector<Modulo*>& modulos, int dia, int hora, int duracao,
                    const SalaHorario* sala);

// Teacher timetables.
bool IsMesmoProfessor(const ProfessorHorario* a, const ProfessorHorario* b);
bool IsLessProfessor(const ProfessorHorario* a, const ProfessorHorario* b);
QString GetCodigoProfessor(const ProfessorHorario* prof);
QString GetNomeProfessor(const ProfessorHorario* prof);

// The solution: the data store's current term, and the solution's own term.
TEpoca* GetEpocaCorrente(const CSolucaoHorario* solucao);
TEpoca* GetEpocaSolucao(const CSolucaoHorario* solucao);

} // namespace links
