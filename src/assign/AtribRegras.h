#pragma once

#include "model/LessonType.h"
#include "store/TemposAtribuicao.h"

#include <QString>

#include <vector>

// The arithmetic of assignment editing, apart from any document so that it can be checked alone.

// The division number of a new assignment, given the division numbers an assignment of the same
// class, subject and lesson type already has (ascending). None: 0 for an unnamed division, 1 for a
// named one. An unnamed division whose lowest taken number is not 0 gets 0. Otherwise the lowest
// free number from 1, filling gaps.
int NumDivisaoLivre(const std::vector<int>& divisoes, bool nomeVazio);

// An assignment's label as the commands build it from values: the subject sigla, " - " and the
// division name when it has one, then the lesson-type suffix (DiscAtrib::GetDescricao).
QString RotuloAtribuicao(const QString& disciplina, const QString& nomeTurno, LessonType tipo);
