/*
 * Turns weekly hours into whole time units and shares them among the lessons. DuracoesAulas takes
 * its total from TemposSemana, so its durations add up to that total, while CompletaUltimaDuracao
 * only ever lengthens a list that falls short of the total it is given.
 */
#include "store/TemposAtribuicao.h"

#include <climits>
#include <cmath>

int TemposSemana(double temposHora, double horas) {
    const double tempos = std::floor(temposHora * horas + 0.5);
    // Compared so that no product (NaN, beyond any int) is converted unchecked.
    if (!(tempos > 0.0))
        return 0;
    return tempos < static_cast<double>(INT_MAX) ? static_cast<int>(tempos) : INT_MAX;
}

std::vector<unsigned> DuracoesAulas(double temposHora, double horas, int numAulas) {
    std::vector<unsigned> duracoes;
    if (numAulas < 1)
        return duracoes;
    const int total = TemposSemana(temposHora, horas);
    const int cada = total / numAulas;
    duracoes.assign(static_cast<size_t>(numAulas), static_cast<unsigned>(cada));
    // With 7 units and 3 lessons, cada is 2 and the first lasts 2 + 1, giving 3, 2, 2.
    duracoes.front() = static_cast<unsigned>(cada + total % numAulas);
    return duracoes;
}

void CompletaUltimaDuracao(std::vector<unsigned>& duracoes, int temposSemana) {
    if (duracoes.empty())
        return;
    long long soma = 0;
    for (unsigned d : duracoes)
        soma += d;
    if (soma >= temposSemana)
        return;
    const long long anteriores = soma - duracoes.back();
    // The sum was below temposSemana, so this difference is positive and the cast cannot wrap.
    duracoes.back() = static_cast<unsigned>(temposSemana - anteriores);
}
