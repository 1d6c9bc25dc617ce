#include "assign/AtribRegras.h"

#include <cmath>

int TemposSemana(double temposHora, double horas) {
    const double tempos = std::floor(temposHora * horas + 0.5);
    return tempos > 0.0 ? static_cast<int>(tempos) : 0;
}

std::vector<unsigned> DuracoesAulas(double temposHora, double horas, int numAulas) {
    std::vector<unsigned> duracoes;
    if (numAulas < 1)
        return duracoes;
    const int total = TemposSemana(temposHora, horas);
    const int cada = total / numAulas;
    duracoes.assign(static_cast<size_t>(numAulas), static_cast<unsigned>(cada));
    duracoes.front() = static_cast<unsigned>(cada + total % numAulas);
    return duracoes;
}

void CompletaUltimaDuracao(std::vector<unsigned>& duracoes, int temposSemana) {
    if (duracoes.empty())
        return;
    long soma = 0;
    for (unsigned d : duracoes)
        soma += d;
    if (soma >= temposSemana)
        return;
    const long anteriores = soma - duracoes.back();
    duracoes.back() = static_cast<unsigned>(temposSemana - anteriores);
}

int NumDivisaoLivre(const std::vector<int>& divisoes, bool nomeVazio) {
    if (divisoes.empty())
        return nomeVazio ? 0 : 1;
    if (nomeVazio && divisoes.front() != 0)
        return 0;
    int candidato = 1;
    for (int divisao : divisoes) {
        if (divisao > candidato)
            break;
        candidato = divisao + 1;
    }
    return candidato;
}

QString RotuloAtribuicao(const QString& disciplina, const QString& nomeTurno, LessonType tipo) {
    QString texto = disciplina;
    if (!nomeTurno.isEmpty())
        texto += QStringLiteral(" - ") + nomeTurno;
    return texto + tipo.GetSufixo();
}
