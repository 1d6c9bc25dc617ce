#pragma once

#include "model/LessonType.h"

#include <QString>

#include <vector>

// The arithmetic of assignment editing, apart from any document so that it can be checked alone.

// The time units of a week's lessons: floor(time units per hour x weekly hours + 0.5), 0 for
// negative products. One number for the redistribution, the write of the edit buffer and the
// bound of a typed duration.
int TemposSemana(double temposHora, double horas);

// The durations of n lessons over the week's units T: the first lasts T / n + T mod n, each of the
// others T / n; none for n below 1.
std::vector<unsigned> DuracoesAulas(double temposHora, double horas, int numAulas);

// The last of the durations takes up what the earlier ones leave of the week's units when all of
// them together fall short of it; the list is left as it is otherwise.
void CompletaUltimaDuracao(std::vector<unsigned>& duracoes, int temposSemana);

// The division number of a new assignment, given the division numbers an assignment of the same
// class, subject and lesson type already has (ascending). None: 0 for an unnamed division, 1 for a
// named one. An unnamed division whose lowest taken number is not 0 gets 0. Otherwise the lowest
// free number from 1, filling gaps.
int NumDivisaoLivre(const std::vector<int>& divisoes, bool nomeVazio);

// An assignment's label as the commands build it from values: the subject sigla, " - " and the
// division name when it has one, then the lesson-type suffix (DiscAtrib::GetDescricao).
QString RotuloAtribuicao(const QString& disciplina, const QString& nomeTurno, LessonType tipo);
