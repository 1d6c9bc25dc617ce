#pragma once

#include <vector>

// The time units of an assignment's lessons, one arithmetic for the editor, the forms and the checks
// of the values a user gives (CRegrasCarga::CampoRecusado).

// The time units of a week's lessons: floor(time units per hour x weekly hours + 0.5), 0 for
// negative products and at most INT_MAX. One number for the redistribution, the write of the edit
// buffer and the bound of a typed duration.
int TemposSemana(double temposHora, double horas);

// The durations of n lessons over the week's units T: the first lasts T / n + T mod n, each of the
// others T / n; none for n below 1.
std::vector<unsigned> DuracoesAulas(double temposHora, double horas, int numAulas);

// The last of the durations takes up what the earlier ones leave of the week's units when all of
// them together fall short of it; the list is left as it is otherwise.
void CompletaUltimaDuracao(std::vector<unsigned>& duracoes, int temposSemana);
