#pragma once

#include "model/solucao/CriterioCusto.h"

#include <array>

class CSolucaoHorario;
class Modulo;
class ProfessorHorario;
class TurmaHorario;

// The cost terms of the criteria over a complete solution. Each term has a
// whole form (module null: the count over every timetable of the solution)
// and a one-module form (what that module is responsible for, asked of the
// module itself). A member of a composite is answered by its composite where
// the criterion says so. No term leaves the solution changed: a module
// measure that needs the count without the module takes it out and puts it
// back.
//
// Counted classes: class timetables with their class record and at least one
// assignment. Counted teachers: teacher timetables with at least one
// assignment.

int CustoTurmaFuros(CSolucaoHorario* solucao, Modulo* modulo);
int CustoTurmaAulasSemSala(CSolucaoHorario* solucao, Modulo* modulo);
int CustoTurmaHorasEscolha(CSolucaoHorario* solucao, int nivel, Modulo* modulo);
int CustoTurmaMaxAulasDia(CSolucaoHorario* solucao, Modulo* modulo);
int CustoTurmaMaxAulasSeguidas(CSolucaoHorario* solucao, Modulo* modulo);
int CustoTurmaMinAulasSeguidas(CSolucaoHorario* solucao, Modulo* modulo);
int CustoTurmaTemposProib(CSolucaoHorario* solucao, Modulo* modulo);
int CustoTurmaAulasSobrepostas(CSolucaoHorario* solucao, Modulo* modulo);
int CustoTurmaAlmoco(CSolucaoHorario* solucao, Modulo* modulo);
int CustoTurmaDiscOpcao(CSolucaoHorario* solucao, Modulo* modulo);

int CustoDocFuros(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDocDiasAulas(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDocHorasEscolha(CSolucaoHorario* solucao, int nivel, Modulo* modulo);
int CustoDocTemposProib(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDocAulasSobrepostas(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDocMaxAulasDia(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDocMaxAulasSeguidas(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDocMinAulasSeguidas(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDocAlmoco(CSolucaoHorario* solucao, Modulo* modulo);

int CustoDiscHorasEscolha(CSolucaoHorario* solucao, int nivel, Modulo* modulo);
int CustoDiscEspacoAulas(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDiscTemposProib(CSolucaoHorario* solucao, Modulo* modulo);
int CustoDiscAulasMesmaDisc(CSolucaoHorario* solucao, Modulo* modulo);

// Lesson time left unplaced (time units), as a real.
double CustoAulasPorColocar(CSolucaoHorario* solucao, Modulo* modulo);

// Overlaps of one timetable: every cell covered by n >= 2 of its modules adds n.
int CountSobrepostasTurmaSol(const TurmaHorario* turma);
int CountSobrepostasDocenteSol(const ProfessorHorario* professor);

// The unweighted count of one criterion (candidate order); 0 for the
// criteria that are never counted.
double CustoCriterioSolucao(CSolucaoHorario* solucao, int criterio, Modulo* modulo);

// The solution's cost with the solution's own parameters: each entry is
// count x weight / 10 at its solution index (CriterioCusto::IndiceSolucao);
// a criterion whose weight is below 1, or whose limit is below 1, is not
// evaluated and stays 0; the unplaced time is always evaluated, at the total
// weight; with a module the nine choice entries are negated. Answers the sum
// of the entries in index order.
double CalculaCustoSolucao(CSolucaoHorario* solucao, Modulo* modulo,
                           std::array<double, CriterioCusto::NumCriterios>& custos);
